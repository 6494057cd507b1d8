#include <gtest/gtest.h>

#include <cstddef>

#include "view/marking/tracker_geometry.h"

namespace {

::testing::AssertionResult SameRect(const Rect& actual, const Rect& expected) {
    if (actual.left == expected.left && actual.top == expected.top && actual.right == expected.right &&
        actual.bottom == expected.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.left << "," << actual.top << "," << actual.right << ","
                                         << actual.bottom << "), expected (" << expected.left << "," << expected.top
                                         << "," << expected.right << "," << expected.bottom << ")";
}

TEST(TrackerArea, GuideLinesCrossAtTheCursorAndSpanTheArea) {
    const GuideLines lines = GuideLinesThrough(Rect{10, 20, 110, 220}, 50, 60);
    EXPECT_EQ(lines.vertical.x1, 50);
    EXPECT_EQ(lines.vertical.y1, 20);
    EXPECT_EQ(lines.vertical.x2, 50);
    EXPECT_EQ(lines.vertical.y2, 220);
    EXPECT_EQ(lines.horizontal.x1, 10);
    EXPECT_EQ(lines.horizontal.y1, 60);
    EXPECT_EQ(lines.horizontal.x2, 110);
    EXPECT_EQ(lines.horizontal.y2, 60);
}

TEST(Magnifier, ZoomsOneToFourByControlAndShift) {
    EXPECT_EQ(MagnifierZoom(false, false), 1);
    EXPECT_EQ(MagnifierZoom(true, false), 2);
    EXPECT_EQ(MagnifierZoom(false, true), 3);
    EXPECT_EQ(MagnifierZoom(true, true), 4);
}

struct PictureSize {
    int hmWidth, hmHeight, pxWidth, pxHeight;
};

struct Cursor {
    int x, y;
};

struct PartCase {
    const char* name;
    Rect area;
    PictureSize picture;
    int zoom;
    Cursor cursor;
    Rect dest;
    Rect source;
};

template <std::size_t N> void ExpectParts(const PartCase (&cases)[N]) {
    for (const PartCase& c : cases) {
        MagnifiedPart part;
        ASSERT_TRUE(MagnifiedPartAt(c.area, c.picture.hmWidth, c.picture.hmHeight, c.picture.pxWidth,
                                    c.picture.pxHeight, c.zoom, c.cursor.x, c.cursor.y, part))
            << c.name;
        EXPECT_TRUE(SameRect(part.dest, c.dest)) << c.name;
        EXPECT_TRUE(SameRect(part.source, c.source)) << c.name;
    }
}

// 400x300 pixels of 10 HIMETRIC units each.
const PictureSize Small{4000, 3000, 400, 300};
const Rect SmallArea{0, 0, 400, 300};

TEST(Magnifier, ShowsThePartAroundTheCursorMovedInsideThePicture) {
    const PartCase cases[] = {
        {"whole picture at zoom 1", SmallArea, Small, 1, {200, 150}, SmallArea, {0, 3000, 4000, 0}},
        {"a quarter of width and height at zoom 4",
         SmallArea,
         Small,
         4,
         {200, 150},
         SmallArea,
         {1500, 1875, 2500, 1125}},
        // 1333 is odd: the smaller half goes left of the cursor, the larger right of it.
        {"odd size at zoom 3", SmallArea, Small, 3, {200, 150}, SmallArea, {1334, 2000, 2667, 1000}},
        {"top left corner", SmallArea, Small, 4, {0, 0}, SmallArea, {0, 3000, 1000, 2250}},
        {"bottom right corner", SmallArea, Small, 4, {399, 299}, SmallArea, {3000, 750, 4000, 0}},
        {"top right corner at zoom 2", SmallArea, Small, 2, {395, 3}, SmallArea, {2000, 3000, 4000, 1500}},
        // The area is the picture's drawn rectangle in a window; the picture fills its width.
        {"offset area", {10, 20, 410, 420}, Small, 4, {110, 145}, {10, 70, 410, 370}, {500, 2625, 1500, 1875}},
        {"whole picture from an offset area",
         {10, 20, 410, 420},
         Small,
         1,
         {110, 145},
         {10, 70, 410, 370},
         {0, 3000, 4000, 0}},
        // Shown at half its pixel size: at zoom 1 the part is still as many picture pixels as the area.
        {"large picture at half size",
         SmallArea,
         {8000, 6000, 800, 600},
         1,
         {200, 150},
         SmallArea,
         {2000, 4500, 6000, 1500}},
        // 20000x11250 pixels in an area of 7680 pixels: width times HIMETRIC exceeds 32 bits.
        {"products beyond 32 bits",
         {0, 0, 7680, 4320},
         {529167, 297656, 20000, 11250},
         4,
         {3840, 2000},
         {0, 0, 7680, 4319},
         {239183, 174105, 289983, 145537}},
    };
    ExpectParts(cases);
}

// A part larger than the picture would show the picture shrunk: it is cut to the picture, keeping its
// proportion, and a camera's picture, always larger than its part, is not touched by that.
TEST(Magnifier, NeverShowsLessThanTheFittedPicture) {
    // 640x480 pixels at 96 dots per inch, in a maximized window: the fitted view is 1279 pixels wide.
    const PictureSize vga{16933, 12700, 640, 480};
    const Rect large{0, 0, 1280, 960};
    const Rect largeFit{0, 0, 1279, 960};
    // 6000x4000 pixels at 96 dots per inch in the same kind of window.
    const PictureSize camera{158750, 105833, 6000, 4000};
    const Rect cameraArea{10, 10, 1070, 890};
    const Rect cameraFit{10, 97, 1070, 803};
    const PartCase cases[] = {
        // 1279 screen pixels would take 1279 picture pixels; the height limits first, and the part
        // keeps the frame's proportion, half a pixel narrower than the picture.
        {"small picture at zoom 1", large, vga, 1, {300, 200}, largeFit, {0, 12700, 16919, 0}},
        {"small picture at zoom 2, just inside it", large, vga, 2, {300, 200}, largeFit, {0, 12700, 16919, 0}},
        {"small picture at zoom 3", large, vga, 3, {300, 200}, largeFit, {0, 12700, 11279, 4234}},
        // Pixels twice as tall as HIMETRIC would make them: the height is cut to the picture and the
        // width follows it, so the part stays two thirds as wide as high, like the frame's pixels.
        {"height limits the part",
         {0, 0, 800, 600},
         {4000, 3000, 400, 150},
         1,
         {400, 300},
         {0, 0, 800, 600},
         {1000, 3000, 3000, 0}},
        {"width limits the part",
         {0, 0, 800, 600},
         {4000, 3000, 100, 300},
         1,
         {400, 300},
         {0, 0, 800, 600},
         {0, 1875, 4000, 1125}},
        // As before the parts were limited.
        {"camera picture at zoom 1", cameraArea, camera, 1, {540, 450}, cameraFit, {65353, 62256, 93398, 43577}},
        {"camera picture at zoom 4", cameraArea, camera, 4, {540, 450}, cameraFit, {75870, 55251, 82881, 50582}},
    };
    ExpectParts(cases);
}

TEST(Magnifier, DrawsNothingForAPictureOrAreaWithoutASize) {
    const struct {
        Rect area;
        PictureSize picture;
    } cases[] = {
        {SmallArea, {0, 3000, 400, 300}},  {SmallArea, {4000, 0, 400, 300}}, {SmallArea, {4000, 3000, 0, 300}},
        {SmallArea, {4000, 3000, 400, 0}}, {SmallArea, {-1, -1, -1, -1}},    {{0, 0, 0, 0}, Small},
        {{0, 0, 400, 0}, Small},
    };
    for (const auto& c : cases) {
        MagnifiedPart part;
        EXPECT_FALSE(MagnifiedPartAt(c.area, c.picture.hmWidth, c.picture.hmHeight, c.picture.pxWidth,
                                     c.picture.pxHeight, 1, 10, 10, part))
            << c.picture.hmWidth << "x" << c.picture.hmHeight << " " << c.picture.pxWidth << "x" << c.picture.pxHeight
            << " in " << c.area.right << "x" << c.area.bottom;
    }
}

} // namespace
