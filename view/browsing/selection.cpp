/*
 * Sets, clears or inverts the selected flag of the catalogue's pictures, or of the current one
 * alone.
 */
#include "view/browsing/selection.h"

void SelectAll(ImageCatalogue& catalogue) {
    for (ImageEntry& entry : catalogue.Pictures())
        entry.selected = 1;
}

void ClearSelection(ImageCatalogue& catalogue) {
    for (ImageEntry& entry : catalogue.Pictures())
        entry.selected = 0;
}

void InvertSelection(ImageCatalogue& catalogue) {
    // Any value but 0 counts as selected, and the result is 0 or 1 again.
    for (ImageEntry& entry : catalogue.Pictures())
        entry.selected = entry.selected ? 0 : 1;
}

void ToggleCurrentSelection(ImageCatalogue& catalogue) {
    if (catalogue.count == 0)
        return;
    ImageEntry& entry = catalogue.CurrentEntry();
    entry.selected = entry.selected ? 0 : 1;
}
