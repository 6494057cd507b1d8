// The answer moves with the picture: shifted, mirrored or doubled, the same eye gives the same centre
// moved, mirrored or doubled, whatever its look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eye_cases.h"
#include "eyes/eye_finder.h"

namespace {

// The search image is laid on the picture's own pixels from the click, so a shift by whole pixels
// changes nothing but the numbers' origin.
constexpr double ShiftTolerance = 1e-6;
// A mirrored picture gives the same edge points in another order, from which the random consensus
// draws other triples before the refinement meets the same circle.
constexpr double MirrorTolerance = 0.05;
// A doubled picture is smoothed over half as much of the eye, so noise and JPEG blocks move its edges
// otherwise: the two answers differ by about the finder's own error (a 95th percentile of 0.2 pixel of
// the smaller picture in the accuracy table), here in pixels of the doubled one.
constexpr double DoubleTolerance = 0.4;

std::vector<EyeCase> Cases() {
    EyeCase brown;
    brown.name = "brown";
    EyeCase darkBrown;
    darkBrown.name = "dark brown, lids 40 %, JPEG 75";
    darkBrown.iris = DarkBrownIris;
    darkBrown.upperCover = 0.25;
    darkBrown.lowerCover = 0.15;
    darkBrown.camera.jpegQuality = 75;
    EyeCase lightBlue;
    lightBlue.name = "light blue, spectacles, pupil off";
    lightBlue.iris = LightBlueIris;
    lightBlue.spectacles = true;
    lightBlue.pupilOffsetX = -0.09;
    lightBlue.pupilOffsetY = 0.05;
    return {brown, darkBrown, lightBlue};
}

EyeFinding Find(const EyePicture& picture, Point click, double irisRadius) {
    return FindEye(picture.Rows(), SearchAt(click, irisRadius, View::Upright));
}

TEST(EyeFinderMetamorphic, ShiftedMirroredAndDoubledPicturesMoveTheAnswerAlong) {
    unsigned seed = 11;
    for (const EyeCase& eyeCase : Cases()) {
        SCOPED_TRACE(eyeCase.name);
        const DrawnEye drawn = DrawEye(eyeCase, seed++);
        const EyePicture& picture = drawn.picture;
        const double r = eyeCase.irisRadius;
        const Point click = {drawn.pupil.x + 0.3 * r, drawn.pupil.y - 0.2 * r};
        const EyeFinding base = Find(picture, click, r);
        ASSERT_EQ(base.refusal, EyeRefusal::None);

        for (const Point shift : {Point{3, 2}, Point{5, 0}, Point{0, 7}}) {
            const int left = static_cast<int>(shift.x), top = static_cast<int>(shift.y);
            const EyePicture cut = Cut(picture, left, top, picture.width - left, picture.height - top);
            const EyeFinding shifted = Find(cut, {click.x - left, click.y - top}, r);
            ASSERT_EQ(shifted.refusal, EyeRefusal::None);
            EXPECT_NEAR(shifted.x, base.x - left, ShiftTolerance);
            EXPECT_NEAR(shifted.y, base.y - top, ShiftTolerance);
            EXPECT_NEAR(shifted.radius, base.radius, ShiftTolerance);
        }

        const EyeFinding mirrored = Find(Mirrored(picture), Mirrored(picture, click), r);
        ASSERT_EQ(mirrored.refusal, EyeRefusal::None);
        const Point expected = Mirrored(picture, {base.x, base.y});
        EXPECT_NEAR(mirrored.x, expected.x, MirrorTolerance);
        EXPECT_NEAR(mirrored.y, expected.y, MirrorTolerance);
        EXPECT_NEAR(mirrored.radius, base.radius, MirrorTolerance);

        const EyeFinding doubled = Find(Doubled(picture), {2 * click.x, 2 * click.y}, 2 * r);
        ASSERT_EQ(doubled.refusal, EyeRefusal::None);
        EXPECT_NEAR(doubled.x, 2 * base.x, DoubleTolerance);
        EXPECT_NEAR(doubled.y, 2 * base.y, DoubleTolerance);
        EXPECT_NEAR(doubled.radius, 2 * base.radius, 2 * DoubleTolerance);
    }
}

} // namespace
