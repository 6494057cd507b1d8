/*
 * Builds the short texts that tell the place in the catalogue, the selection, the caption and a
 * distance; the counted ones share one "place/count" form.
 */
#include "view/browsing/status_text.h"

#include <cstdio>

namespace {
std::string PlaceText(int place, int count) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", place, count);
    return text;
}

std::string SelectionOfText(const std::string& counted) { return "選択: " + counted; }
} // namespace

std::string PositionText(const ImageCatalogue& catalogue) {
    // The index counts from 0 and the text from 1: index 4 of 20 reads "5/20", an empty catalogue
    // "0/0".
    return PlaceText(catalogue.count == 0 ? 0 : catalogue.current + 1, catalogue.count);
}

std::string SelectionText(const ImageCatalogue& catalogue, int showSelectedOnly) {
    const int selected = catalogue.SelectedCount();
    // Two selected before the current picture and eight in all read "3/8".
    if (showSelectedOnly)
        return SelectionOfText(PlaceText(catalogue.SelectedBefore(catalogue.current) + 1, selected));
    return SelectionOfText(std::to_string(selected));
}

std::vector<std::string> LongestStatusTexts() {
    // Place and count both at the maximum give the longest pair.
    const std::string most = PlaceText(StatusCountMost, StatusCountMost);
    return {most, SelectionOfText(std::to_string(StatusCountMost)), SelectionOfText(most)};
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
