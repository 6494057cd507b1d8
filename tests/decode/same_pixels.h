/*
 * Checks two decoded pictures in stages, first dimensions and completeness, then pixel count, then
 * row bytes, and returns at the first mismatch with a message saying what differed.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "decode/decoded_picture.h"

// The same picture, pixel for pixel; otherwise the first row that differs.
inline ::testing::AssertionResult SamePixels(const DecodedPicture& seen, const DecodedPicture& expected) {
    // scaleEighths is not compared here, so a test that depends on it has to check it separately.
    if (seen.width != expected.width || seen.height != expected.height || seen.complete != expected.complete)
        return ::testing::AssertionFailure() << "size " << seen.width << "x" << seen.height << " complete "
                                             << seen.complete << ", expected " << expected.width << "x"
                                             << expected.height << " complete " << expected.complete;
    const std::size_t width = static_cast<std::size_t>(expected.width);
    // Must precede the loop, which indexes both buffers by offsets from expected alone and would
    // read past a shorter seen.
    if (seen.pixels.size() != expected.pixels.size())
        return ::testing::AssertionFailure() << seen.pixels.size() << " pixels, expected " << expected.pixels.size();
    for (int row = 0; row < expected.height; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * width;
        // At width 16, row 2 starts at pixel 32 and 64 bytes are compared.
        if (std::memcmp(&seen.pixels[first], &expected.pixels[first], width * sizeof(std::uint32_t)) != 0)
            return ::testing::AssertionFailure() << "row " << row << " of " << expected.height << " differs";
    }
    return ::testing::AssertionSuccess();
}
