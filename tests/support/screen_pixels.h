#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "view/picture/gdi_objects.h"

// What a window shows in area (client coordinates), read at once: the rows top first, each pixel as
// 0x00RRGGBB. Empty when the area is empty or the system has no room for it.
inline std::vector<std::uint32_t> ScreenPixels(HWND window, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<std::uint32_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    const ClientDc client(window);
    const MemoryDc memory(client.Get());
    std::uint32_t* bits = nullptr;
    const OwnedObject bitmap(CreatePixelBitmap(client.Get(), width, height, &bits));
    if (!bitmap.Get())
        return pixels;
    const SelectedObject selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, client.Get(), area.left, area.top, SRCCOPY);
    GdiFlush();
    pixels.assign(bits, bits + static_cast<size_t>(width) * height);
    return pixels;
}
