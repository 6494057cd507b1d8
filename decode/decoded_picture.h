#pragma once

#include <cstdint>
#include <vector>

// A picture decoded at one of the JPEG decoder's scales (eighths, 1/8 to 8/8): 32-bit pixels in
// blue, green, red, unused byte order, the top row first, so that a top-down DIB section takes them
// as they are. The picture's own size stays beside the decoded one: image coordinates, the HIMETRIC
// size and the magnifier refer to it, never to the scale that happened to be decoded.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    int scaleEighths = 8;
    // False when the file ended before the last row: the rows not in the file are left grey.
    bool complete = true;
    std::vector<std::uint32_t> pixels;
};
