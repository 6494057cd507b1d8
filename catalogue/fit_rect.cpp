#include "catalogue/fit_rect.h"

Rect FitRectToAspect(const Rect& source, int aspectX, int aspectY) {
    const int width = source.right - source.left;
    const int height = source.bottom - source.top;
    Rect box = source;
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
