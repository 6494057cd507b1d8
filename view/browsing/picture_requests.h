#pragma once

#include <vector>

#include "catalogue/fit_rect.h"
#include "catalogue/image_catalogue.h"
#include "decode/picture_request.h"

// What to ask the picture reader for: a picture of the catalogue as its file is now, fitted into
// box with the picture's own turn.

// False when the catalogue holds no picture at index or its file is gone.
bool RequestForPicture(const ImageCatalogue& catalogue, int index, const Rect& box, PictureRequest& request);

// The pictures a step from the current one reaches, in the current order: the next first (the way
// users mostly go), then the previous; none twice, never the current one. Their upright turn is
// read now, as it would be when they are shown, so that they are decoded for the turn they get.
std::vector<PictureRequest> NeighbourRequests(ImageCatalogue& catalogue, bool selectedOnly, const Rect& box);
