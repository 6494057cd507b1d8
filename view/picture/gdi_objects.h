#pragma once

#include <windows.h>

#include <cstdint>

// Small owners of GDI state, so that every early return puts back and frees what was taken.

// A selected GDI object put back when the scope ends.
class SelectedObject {
public:
    SelectedObject(HDC into, HGDIOBJ object) : dc(into), previous(SelectObject(into, object)) {}
    ~SelectedObject() { SelectObject(dc, previous); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc;
    HGDIOBJ previous;
};

class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ created) : object(created) {}
    ~OwnedObject() {
        if (object)
            DeleteObject(object);
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ Get() const { return object; }

private:
    HGDIOBJ object;
};

// A memory device context compatible with another one, deleted when the scope ends.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc)
            DeleteDC(dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC Get() const { return dc; }

private:
    HDC dc;
};

// The header of 32-bit pixels with the top row first, as the drawing calls take it.
inline BITMAPINFO TopDownPixelsInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit top-down bitmap whose pixels the program can reach; null when the system has no room.
inline HBITMAP CreatePixelBitmap(HDC dc, int width, int height, std::uint32_t** pixels) {
    const BITMAPINFO info = TopDownPixelsInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

// A device context of a window's client area for drawing outside painting, released when the scope
// ends.
class ClientDc {
public:
    explicit ClientDc(HWND drawnWindow) : window(drawnWindow), dc(GetDC(drawnWindow)) {}
    ~ClientDc() {
        if (dc)
            ReleaseDC(window, dc);
    }
    ClientDc(const ClientDc&) = delete;
    ClientDc& operator=(const ClientDc&) = delete;
    HDC Get() const { return dc; }

private:
    HWND window;
    HDC dc;
};
