#pragma once

#include "catalogue/image_catalogue.h"

// A picture that no information file lists starts turned as its Exif Orientation says, so that a
// portrait taken with the camera on its side is upright from the start. Reading the head of every
// picture while a card of thousands loads would cost more than the load itself, so a loaded picture
// is only marked, and its turn is read when it is first shown, or before the turns are written down.

// Marks the pictures to take their turn from the Exif Orientation; nothing when autoRotate is 0.
void AwaitUprightTurns(EntryRange<ImageEntry> pictures, int autoRotate);

// Adds the turn of a marked picture's Exif Orientation to its rotation, once.
void ApplyUprightTurn(ImageEntry& entry);
void ApplyUprightTurns(EntryRange<ImageEntry> pictures);
