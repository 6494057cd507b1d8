#include "catalogue/upright_turn.h"

#include "exif/orientation.h"

void AwaitUprightTurns(EntryRange<ImageEntry> pictures, int autoRotate) {
    if (autoRotate == 0)
        return;
    for (ImageEntry& entry : pictures)
        entry.uprightPending = true;
}

void ApplyUprightTurn(ImageEntry& entry) {
    if (!entry.uprightPending)
        return;
    entry.uprightPending = false;
    entry.rotation += UprightRotation(ReadOrientation(entry.path));
}

void ApplyUprightTurns(EntryRange<ImageEntry> pictures) {
    for (ImageEntry& entry : pictures)
        ApplyUprightTurn(entry);
}
