#include "view/status_text.h"

#include <cstdio>

std::string PositionText(const ImageCatalogue& catalogue) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", catalogue.count == 0 ? 0 : catalogue.current + 1, catalogue.count);
    return text;
}

std::string SelectionText(const ImageCatalogue& catalogue, int showSelectedOnly) {
    char text[48];
    if (showSelectedOnly)
        std::snprintf(text, sizeof(text), "選択: %d/%d", catalogue.SelectedBefore(catalogue.current) + 1,
                      catalogue.SelectedCount());
    else
        std::snprintf(text, sizeof(text), "選択: %d", catalogue.SelectedCount());
    return text;
}

std::string CaptionText(const ImageCatalogue& catalogue) {
    const std::string* path = catalogue.CurrentPath();
    return path ? *path : std::string("画像ローダー");
}

std::string DistanceText(double pd) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", pd);
    return text;
}
