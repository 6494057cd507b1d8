#pragma once

#include "catalogue/image_catalogue.h"

// Where each way of moving through the catalogue leads, as the new current index. With selectedOnly
// only selected pictures are visited; an empty catalogue always leads to 0.

// The next picture, staying at the last (or, selected only, at current when none follows).
int NextPicture(const ImageCatalogue& catalogue, bool selectedOnly);
// The previous picture, staying at the first (or, selected only, at current when none comes before).
int PreviousPicture(const ImageCatalogue& catalogue, bool selectedOnly);
int FirstPicture(const ImageCatalogue& catalogue, bool selectedOnly);
int LastPicture(const ImageCatalogue& catalogue, bool selectedOnly);
// One notch of the wheel: forwards when delta is above 0, else backwards; ten steps with Ctrl.
int WheelPicture(const ImageCatalogue& catalogue, bool selectedOnly, int wheelDelta, bool controlDown);

// The selected picture nearest to from (forwards on a tie, from itself when it is selected), or
// from when none is selected.
int NearestSelected(const ImageCatalogue& catalogue, int from);
// Makes the nearest selected picture current.
void SnapToNearestSelected(ImageCatalogue& catalogue);
