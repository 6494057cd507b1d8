#include "view/selection.h"

namespace {

template <typename Change> void ForEachPicture(ImageCatalogue& catalogue, Change change) {
    for (int i = 0; i < catalogue.count; ++i)
        change(catalogue.entries[static_cast<size_t>(i)]);
}

} // namespace

void SelectAll(ImageCatalogue& catalogue) {
    ForEachPicture(catalogue, [](ImageEntry& entry) { entry.selected = 1; });
}

void ClearSelection(ImageCatalogue& catalogue) {
    ForEachPicture(catalogue, [](ImageEntry& entry) { entry.selected = 0; });
}

void InvertSelection(ImageCatalogue& catalogue) {
    ForEachPicture(catalogue, [](ImageEntry& entry) { entry.selected = entry.selected ? 0 : 1; });
}

void ToggleCurrentSelection(ImageCatalogue& catalogue) {
    if (catalogue.count == 0)
        return;
    ImageEntry& entry = catalogue.CurrentEntry();
    entry.selected = entry.selected ? 0 : 1;
}
