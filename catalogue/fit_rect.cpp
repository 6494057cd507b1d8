#include "catalogue/fit_rect.h"

Rect FitRectToAspect(const Rect& source, int aspectX, int aspectY) {
    const int width = source.right - source.left;
    const int height = source.bottom - source.top;
    Rect box = source;
    // A picture without a size has no proportion to keep: it gets an empty box at the centre rather
    // than a division by zero.
    if (aspectX <= 0 || aspectY <= 0) {
        box.left = box.right = (source.left + source.right) / 2;
        box.top = box.bottom = (source.top + source.bottom) / 2;
        return box;
    }
    // The proportions compare in floating point, the sizes come out in integers: equal proportions
    // take the full width, so a source of the picture's own shape comes back unchanged.
    if (static_cast<double>(width) / height > static_cast<double>(aspectX) / aspectY) {
        const int boxWidth = static_cast<int>(static_cast<long long>(height) * aspectX / aspectY);
        box.left = (source.left + source.right - boxWidth) / 2;
        box.right = box.left + boxWidth;
    } else {
        const int boxHeight = static_cast<int>(static_cast<long long>(width) * aspectY / aspectX);
        box.top = (source.top + source.bottom - boxHeight) / 2;
        box.bottom = box.top + boxHeight;
    }
    return box;
}

bool TurnsSideways(int rotation) {
    const int reduced = ((rotation % 360) + 360) % 360;
    return reduced == 90 || reduced == 270;
}

namespace {

Rect SquareBox(const Rect& box) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    Rect square = box;
    if (height <= width) {
        square.left = (box.left + box.right - height) / 2;
        square.right = (box.left + box.right + height) / 2;
    } else {
        square.top = (box.top + box.bottom - width) / 2;
        square.bottom = (box.top + box.bottom + width) / 2;
    }
    return square;
}

} // namespace

Rect FitTurnedPicture(const Rect& box, int width, int height, int rotation) {
    return FitRectToAspect(TurnsSideways(rotation) ? SquareBox(box) : box, width, height);
}
