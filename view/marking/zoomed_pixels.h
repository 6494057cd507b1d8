#pragma once

#include <cstdint>

#include "view/marking/marking_zoom.h"
#include "view/picture/picture_pixels.h"

// Draws zoom's view into target, a top-down block of 32-bit pixels as large as the view. Each screen
// pixel shows the picture at its centre as the zoom maps it: from one screen pixel per picture pixel
// on, the picture pixel it falls in, so that pixels are sharp squares; below that the average of the
// picture pixels whose centres it covers, as smooth as the fitted view.
void DrawZoomedView(const MarkingZoom& zoom, const PicturePixels& pixels, std::uint32_t* target);
