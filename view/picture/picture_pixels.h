#pragma once

#include <cstddef>
#include <cstdint>

// The pixels of the picture decoded at some scale, as rows of blue, green, red (and, with four bytes a
// pixel, an unused byte), the top row first.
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
