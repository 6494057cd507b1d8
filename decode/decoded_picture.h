#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The size of a picture decoded at one of the JPEG decoder's scales (eighths, 1/8 to 8/8). The
// picture's own size stays beside the decoded one: image coordinates, the HIMETRIC size and the
// magnifier refer to it, never to the scale that happened to be decoded.
struct DecodedSize {
    int width = 0;
    int height = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    int scaleEighths = 8;
    // False when the file ended before the last row: the rows not in the file are left grey.
    bool complete = true;
};

// 32-bit pixels in blue, green, red, unused byte order, the top row first, so that a top-down DIB
// section takes them as they are.
struct DecodedPicture : DecodedSize {
    std::vector<std::uint32_t> pixels;
    // Tells this decode's picture from every other decode's, even one in the same memory: work begun
    // on the rows while they were decoded is matched to the picture by it. 0 for none.
    std::uint64_t decodeSerial = 0;
};

// 24-bit pixels in blue, green, red order, the top row first, each row padded to a multiple of four
// bytes as a DIB's rows are: a quarter less memory than 32 bits, for the full size of a big picture.
struct DecodedBgrPicture : DecodedSize {
    std::vector<std::uint8_t> bytes;
    std::size_t RowBytes() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3); }
};
