/*
 * Checks the geometry of a picture in its box against numbers worked out beforehand: the band a
 * picture gets, how rotation values reduce to quarter turns, and where LayOutPicture puts the
 * picture. A layout holds drawRect, the place before the turn, shownRect, the place after it,
 * hitRect for clicks, and the transform that leads from drawRect to shownRect. The table tests
 * print the case with each failure and go on, so one run reports every wrong row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "view/picture/picture_layout.h"

namespace {

// Compares edge by edge without stopping, so a failure names the edges that differ and not merely
// that two rectangles do.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// The last picture wins over the first: with a count of 1, index 0 is both and gets BandLast. A
// count of 0 gives BandNone.
TEST(BandFor, MarksTheFirstAndTheLastPictureAndAloneTheLast) {
    const struct {
        int count;
        int current;
        PictureBand band;
    } cases[] = {
        {0, 0, BandNone}, {1, 0, BandLast}, {3, 0, BandFirst}, {3, 1, BandNone}, {3, 2, BandLast}, {2, 0, BandFirst},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandFor(c.count, c.current), c.band) << c.current << " of " << c.count;
}

TEST(Rotation, SidewaysAndQuarterTurnsOfUnreducedValues) {
    // Quarter turns are counted anticlockwise, 0 to 3, once whole turns are taken off: -90 gives
    // 3, 450 - 360 = 90 gives 1, and -630 + 720 = 90 gives 1 as well. The % of C++ keeps a
    // negative sign, so the negative rows catch a reduction that forgets it.
    const struct {
        int rotation;
        bool sideways;
        int quarterTurns;
    } cases[] = {
        {0, false, 0},   {90, true, 1},   {-90, true, 3},   {180, false, 2}, {-180, false, 2}, {270, true, 3},
        {-270, true, 1}, {360, false, 0}, {-360, false, 0}, {450, true, 1},  {-630, true, 1},  {720, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TurnsSideways(c.rotation), c.sideways) << c.rotation;
        EXPECT_EQ(QuarterTurns(c.rotation), c.quarterTurns) << c.rotation;
        EXPECT_TRUE(IsQuarterTurn(c.rotation)) << c.rotation;
    }
    EXPECT_FALSE(IsQuarterTurn(45));
    EXPECT_FALSE(TurnsSideways(45));
}

struct LayoutCase {
    const char* name;
    Rect box;
    int width, height, rotation;
    Rect drawRect;
    Rect shownRect;
};

TEST(LayOutPicture, FitsTurnsAndPlacesThePicture) {
    // Fractions are dropped. In the 180 row a height of 400 gives the width 400 * 400 / 300 = 533
    // and the left edge (800 - 533) / 2 = 133. In the last row the box is 333 wide, so the height
    // is 333 * 480 / 640 = 249 and the top 9 + (384 - 249) / 2 = 76; turned about (179.5, 200.5)
    // the picture spans 55 to 304 across and 34 to 367 down.
    const LayoutCase cases[] = {
        {"upright in a square box", {0, 0, 400, 400}, 400, 300, 0, {0, 50, 400, 350}, {0, 50, 400, 350}},
        {"square picture in a wide box", {10, 10, 110, 60}, 100, 100, 0, {35, 10, 85, 60}, {35, 10, 85, 60}},
        {"on its side in a square box", {0, 0, 400, 400}, 400, 300, 90, {0, 50, 400, 350}, {50, 0, 350, 400}},
        // In a wide box a sideways picture is fitted into the square of the box's height.
        {"90 in a wide box", {0, 0, 800, 400}, 400, 300, 90, {200, 50, 600, 350}, {250, 0, 550, 400}},
        {"-90 in a wide box", {0, 0, 800, 400}, 400, 300, -90, {200, 50, 600, 350}, {250, 0, 550, 400}},
        {"270 in a wide box", {0, 0, 800, 400}, 400, 300, 270, {200, 50, 600, 350}, {250, 0, 550, 400}},
        {"-270 in a wide box", {0, 0, 800, 400}, 400, 300, -270, {200, 50, 600, 350}, {250, 0, 550, 400}},
        {"450 in a wide box", {0, 0, 800, 400}, 400, 300, 450, {200, 50, 600, 350}, {250, 0, 550, 400}},
        {"180 fills the box upright", {0, 0, 800, 400}, 400, 300, 180, {133, 0, 666, 400}, {133, 0, 666, 400}},
        {"-360 fills the box upright", {0, 0, 800, 400}, 400, 300, -360, {133, 0, 666, 400}, {133, 0, 666, 400}},
        // In a tall box the square is as wide as the box, so the turned picture stays inside it.
        {"90 in a tall box", {0, 0, 300, 600}, 400, 300, 90, {0, 187, 300, 412}, {37, 149, 262, 449}},
        {"odd sizes round down", {13, 9, 346, 393}, 640, 480, 90, {13, 76, 346, 325}, {55, 34, 304, 367}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureLayout layout = LayOutPicture(c.box, c.width, c.height, c.rotation);
        ExpectRect(layout.drawRect, c.drawRect);
        ExpectRect(layout.shownRect, c.shownRect);
        // The click area is the turned picture, its corners truncated: at most one pixel short.
        EXPECT_NEAR(layout.hitRect.left, c.shownRect.left, 1);
        EXPECT_NEAR(layout.hitRect.top, c.shownRect.top, 1);
        EXPECT_NEAR(layout.hitRect.right, c.shownRect.right, 1);
        EXPECT_NEAR(layout.hitRect.bottom, c.shownRect.bottom, 1);
        // Truncation may move the left and top edges outwards only, so the first column and row
        // shown still answer a click.
        EXPECT_LE(layout.hitRect.left, c.shownRect.left);
        EXPECT_LE(layout.hitRect.top, c.shownRect.top);
    }
}

TEST(LayOutPicture, UnturnedPictureHitsExactlyItsDrawRect) {
    const PictureLayout layout = LayOutPicture({0, 0, 400, 400}, 400, 300, 0);
    ExpectRect(layout.hitRect, layout.drawRect);
    EXPECT_EQ(layout.transform.m11, 1.0);
    EXPECT_EQ(layout.transform.dx, 0.0);
}

TEST(LayOutPicture, TurnTransformMapsTheDrawRectOntoTheShownRect) {
    const PictureLayout layout = LayOutPicture({0, 0, 800, 400}, 400, 300, 90);
    double topLeft[2] = {200.0, 50.0};
    // The same array goes in and comes out, so both coordinates must be read before either is
    // written. Seen from the centre (400, 200) the corner is (-200, -150); the turn makes it
    // (-150, 200), which is (250, 400).
    TransformPoint(topLeft, layout.transform, topLeft);
    // Turned anticlockwise, the picture's top left corner goes to the bottom left.
    EXPECT_NEAR(topLeft[0], 250.0, 1e-9);
    EXPECT_NEAR(topLeft[1], 400.0, 1e-9);
}

TEST(TurnPixels, MovesEveryPixelWhereTheAnticlockwiseTurnPutsIt) {
    // 3 wide, 2 high:  1 2 3
    //                  4 5 6
    const std::vector<std::uint32_t> source = {1, 2, 3, 4, 5, 6};
    const struct {
        int quarterTurns;
        std::vector<std::uint32_t> expected;
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6}},
        {1, {3, 6, 2, 5, 1, 4}},
        {2, {6, 5, 4, 3, 2, 1}},
        {3, {4, 1, 5, 2, 6, 3}},
    };
    for (const auto& c : cases) {
        // An odd number of turns swaps the sides, so the target then reads as 2 wide and 3 high:
        // one turn gives the rows 3 6, 2 5 and 1 4. The pixel count stays the same, so one size
        // serves every case.
        std::vector<std::uint32_t> target(source.size(), 0);
        TurnPixels(source.data(), 3, 2, c.quarterTurns, target.data());
        EXPECT_EQ(target, c.expected) << c.quarterTurns << " quarter turns";
    }
}

} // namespace
