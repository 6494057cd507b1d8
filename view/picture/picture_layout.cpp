#include "view/picture/picture_layout.h"

#include <cstddef>

PictureBand BandFor(int count, int current) {
    if (count > 0 && current == count - 1)
        return BandLast;
    if (count > 0 && current == 0)
        return BandFirst;
    return BandNone;
}

bool IsQuarterTurn(int rotation) { return rotation % 90 == 0; }

int QuarterTurns(int rotation) { return ((rotation / 90) % 4 + 4) % 4; }

namespace {

int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

} // namespace

PictureLayout LayOutPicture(const Rect& box, int width, int height, int rotation) {
    PictureLayout layout;
    layout.drawRect = FitTurnedPicture(box, width, height, rotation);
    layout.hitRect = layout.drawRect;
    layout.shownRect = layout.drawRect;
    if (rotation == 0)
        return layout;

    const Rect& dst = layout.drawRect;
    layout.transform =
        MakeRotation(-DegreesToRadians(rotation), (dst.left + dst.right) * 0.5, (dst.top + dst.bottom) * 0.5);
    double corner1[2] = {static_cast<double>(dst.left), static_cast<double>(dst.top)};
    double corner2[2] = {static_cast<double>(dst.right), static_cast<double>(dst.bottom)};
    TransformPoint(corner1, layout.transform, corner1);
    TransformPoint(corner2, layout.transform, corner2);
    // Truncated, not rounded: cos(pi/2) is not exactly 0, so a corner may land one pixel short, and
    // the click test has always used these values.
    layout.hitRect.left = static_cast<int>(corner1[0] < corner2[0] ? corner1[0] : corner2[0]);
    layout.hitRect.top = static_cast<int>(corner1[1] < corner2[1] ? corner1[1] : corner2[1]);
    layout.hitRect.right = static_cast<int>(corner1[0] < corner2[0] ? corner2[0] : corner1[0]);
    layout.hitRect.bottom = static_cast<int>(corner1[1] < corner2[1] ? corner2[1] : corner1[1]);

    if (IsQuarterTurn(rotation))
        layout.shownRect = QuarterTurnedRect(dst, QuarterTurns(rotation));
    return layout;
}

Rect QuarterTurnedRect(const Rect& drawRect, int quarterTurns) {
    if (quarterTurns % 2 == 0)
        return drawRect;
    const int shownWidth = drawRect.bottom - drawRect.top;
    const int shownHeight = drawRect.right - drawRect.left;
    Rect shown;
    shown.left = FloorHalf(drawRect.left + drawRect.right - shownWidth);
    shown.top = FloorHalf(drawRect.top + drawRect.bottom - shownHeight);
    shown.right = shown.left + shownWidth;
    shown.bottom = shown.top + shownHeight;
    return shown;
}

void TurnPixels(const std::uint32_t* source, int width, int height, int quarterTurns, std::uint32_t* target) {
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // One loop per turn keeps the choice out of the inner loop, which runs a million times a paint.
    switch (quarterTurns) {
    case 1: // a pixel on the right moves to the top
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                target[(w - 1 - x) * h + y] = source[y * w + x];
        break;
    case 2:
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                target[(h - 1 - y) * w + (w - 1 - x)] = source[y * w + x];
        break;
    case 3: // a pixel on the right moves to the bottom
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                target[x * h + (h - 1 - y)] = source[y * w + x];
        break;
    default:
        for (size_t i = 0; i < w * h; ++i)
            target[i] = source[i];
        break;
    }
}
