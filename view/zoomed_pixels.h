#pragma once

#include <cstddef>
#include <cstdint>

#include "view/marking_zoom.h"

// The pixels a zoomed view is drawn from: the picture decoded at some scale, as rows of blue, green,
// red (and, with four bytes a pixel, an unused byte), the top row first.
struct PicturePixels {
    const std::uint8_t* first = nullptr;
    std::size_t rowBytes = 0;
    int bytesPerPixel = 0;
    // The pixels held, and the picture's own size they were decoded from.
    int width = 0;
    int height = 0;
    int fullWidth = 0;
    int fullHeight = 0;
};

// Draws zoom's view into target, a top-down block of 32-bit pixels as large as the view. Each screen
// pixel shows the picture at its centre as the zoom maps it: from one screen pixel per picture pixel
// on, the picture pixel it falls in, so that pixels are sharp squares; below that the average of the
// picture pixels whose centres it covers, as smooth as the fitted view.
void DrawZoomedView(const MarkingZoom& zoom, const PicturePixels& pixels, std::uint32_t* target);
