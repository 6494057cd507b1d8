#include "view/tracker_geometry.h"

#include <cstdint>

GuideLines GuideLinesThrough(const Rect& area, int x, int y) {
    GuideLines lines;
    lines.vertical = {x, area.top, x, area.bottom};
    lines.horizontal = {area.left, y, area.right, y};
    return lines;
}

int MagnifierZoom(bool control, bool shift) { return 1 + (control ? 1 : 0) + (shift ? 2 : 0); }

bool MagnifiedPartAt(const Rect& area, int hmWidth, int hmHeight, int pxWidth, int pxHeight, int zoom, int x, int y,
                     MagnifiedPart& part) {
    if (hmWidth <= 0 || hmHeight <= 0 || pxWidth <= 0 || pxHeight <= 0 || zoom <= 0)
        return false;
    const Rect fit = FitRectToAspect(area, hmWidth, hmHeight);
    const int fitWidth = fit.right - fit.left;
    const int fitHeight = fit.bottom - fit.top;
    if (fitWidth <= 0 || fitHeight <= 0)
        return false;

    // At zoom 1 one picture pixel covers one screen pixel. The products exceed 32 bits for large
    // pictures in large windows; the divisions truncate in this order.
    const int sourceWidth = static_cast<int>(std::int64_t{fitWidth} * hmWidth / pxWidth / zoom);
    const int sourceHeight = static_cast<int>(std::int64_t{fitHeight} * hmHeight / pxHeight / zoom);

    const int cursorX = static_cast<int>(static_cast<double>(x - fit.left) / fitWidth * hmWidth);
    const int fromTop = static_cast<int>(hmHeight * (static_cast<double>(y - fit.top) / fitHeight));
    const int cursorY = hmHeight - fromTop;

    int left = cursorX - sourceWidth / 2;
    int right = cursorX + (sourceWidth - sourceWidth / 2);
    int lower = cursorY - (sourceHeight - sourceHeight / 2);
    int upper = cursorY + sourceHeight / 2;
    // Near an edge the part slides back over the picture instead of showing what lies beyond it.
    if (left < 0) {
        right -= left;
        left = 0;
    }
    if (lower < 0) {
        upper -= lower;
        lower = 0;
    }
    if (right > hmWidth) {
        left -= right - hmWidth;
        right = hmWidth;
    }
    if (upper > hmHeight) {
        lower -= upper - hmHeight;
        upper = hmHeight;
    }
    part.dest = fit;
    part.source = {left, upper, right, lower};
    return true;
}
