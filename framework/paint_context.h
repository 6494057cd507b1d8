#pragma once

#include <windows.h>

namespace framework {

// Painting of one WM_PAINT, begun and ended with the object's life.
class PaintContext {
public:
    explicit PaintContext(HWND paintedWindow) : window(paintedWindow) { dc = BeginPaint(window, &paint); }
    ~PaintContext() { EndPaint(window, &paint); }
    PaintContext(const PaintContext&) = delete;
    PaintContext& operator=(const PaintContext&) = delete;

    HDC Dc() const { return dc; }
    const RECT& Area() const { return paint.rcPaint; }

private:
    HWND window;
    PAINTSTRUCT paint{};
    HDC dc = nullptr;
};

} // namespace framework
