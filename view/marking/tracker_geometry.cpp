#include "view/marking/tracker_geometry.h"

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
    std::int64_t sourceWidth = std::int64_t{fitWidth} * hmWidth / pxWidth / zoom;
    std::int64_t sourceHeight = std::int64_t{fitHeight} * hmHeight / pxHeight / zoom;
    // A picture with fewer pixels than its frame would need a part larger than itself, which draws it
    // shrunk beside what lies beyond it: the part is cut to the picture, its proportion kept, so the
    // magnified view never shows less than the fitted one.
    if (sourceWidth > hmWidth || sourceHeight > hmHeight) {
        if (sourceWidth * hmHeight >= sourceHeight * hmWidth) {
            sourceHeight = sourceHeight * hmWidth / sourceWidth;
            sourceWidth = hmWidth;
        } else {
            sourceWidth = sourceWidth * hmHeight / sourceHeight;
            sourceHeight = hmHeight;
        }
    }

    const int cursorX = static_cast<int>(static_cast<double>(x - fit.left) / fitWidth * hmWidth);
    const int fromTop = static_cast<int>(hmHeight * (static_cast<double>(y - fit.top) / fitHeight));
    const int cursorY = hmHeight - fromTop;

    const int partWidth = static_cast<int>(sourceWidth);
    const int partHeight = static_cast<int>(sourceHeight);
    int left = cursorX - partWidth / 2;
    int right = cursorX + (partWidth - partWidth / 2);
    int lower = cursorY - (partHeight - partHeight / 2);
    int upper = cursorY + partHeight / 2;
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
