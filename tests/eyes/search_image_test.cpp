// The reduced search image keeps every point of the picture where it lies, at every reduction: a ramp of
// brightness read back through the working coordinates gives the level of the picture's own pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "eyes/search_image.h"
#include "tests/support/eye_picture.h"

namespace {

// A block's mean read on every other pixel of an even reduction lies half a pixel before its middle.
constexpr double LevelTolerance = 0.6;
constexpr int Side = 240;
constexpr double Reach = 60.0;

// Each pixel as bright as its column (or row) number: grey, nowhere clipped.
EyePicture Ramp(bool alongRows) {
    EyePicture picture;
    picture.width = picture.height = Side;
    picture.stride = 3 * Side;
    picture.bytes.resize(static_cast<std::size_t>(picture.stride) * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            for (int c = 0; c < 3; ++c)
                picture.bytes[static_cast<std::size_t>(y * picture.stride + 3 * x + c)] =
                    static_cast<std::uint8_t>(alongRows ? x : y);
    return picture;
}

TEST(SearchImage, KeepsEveryPointOfThePictureWhereItLiesAtEveryReduction) {
    for (bool alongRows : {true, false}) {
        const EyePicture picture = Ramp(alongRows);
        // Reductions below and above the one from which blocks are read sparsely, odd and even.
        for (int factor = 1; factor <= 7; ++factor) {
            SCOPED_TRACE(testing::Message()
                         << (alongRows ? "levels along rows" : "levels down columns") << ", reduced by " << factor);
            SearchImage image;
            ASSERT_TRUE(
                image.Take(picture.Rows(), Side / 2, Side / 2, Reach, factor, 1, 1, SearchImage::Channels::LumaAndRed));
            double worst = 0.0;
            for (int offset = -40; offset <= 40; offset += 4) {
                const int at = Side / 2 + offset;
                // Pixel at spans at to at + 1 and has level at.
                const double x = alongRows ? at + 0.5 : Side / 2 + 0.5;
                const double y = alongRows ? Side / 2 + 0.5 : at + 0.5;
                const double wx = image.ToWorkingX(x), wy = image.ToWorkingY(y);
                worst = std::max({worst, std::fabs(image.Luma(wx, wy) - at), std::fabs(image.Red(wx, wy) - at)});
            }
            EXPECT_LE(worst, LevelTolerance);
        }
    }
}

} // namespace
