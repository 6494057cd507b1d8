#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"
#include "view/marking/pupil_snap.h"

namespace {

constexpr int FaceWidth = 1200;
constexpr int FaceHeight = 800;

// A face picture as a camera at the marking's distance takes it: its irises a little smaller than the
// estimate from the picture's size, so that the estimate alone must serve the first eye.
double FaceIris(int width, int height) { return 0.93 * EstimatedIrisRadius(width, height); }

struct Face {
    EyePicture picture;
    // The pupils' centres in the picture's own pixels.
    Point left;
    Point right;
};

// The face drawn at scale (1: its own size; 0.5: a decode at half of it), pupils at non-integer places.
Face RenderFace(double scale) {
    Face face;
    face.left = {437.31, 391.77};
    face.right = {781.62, 396.18};
    const int width = static_cast<int>(FaceWidth * scale);
    const int height = static_cast<int>(FaceHeight * scale);
    face.picture = Render(FaceWithEyes(width, height, {face.left.x * scale, face.left.y * scale},
                                       {face.right.x * scale, face.right.y * scale},
                                       FaceIris(FaceWidth, FaceHeight) * scale),
                          {0.8 * scale, 2.0, 5, 92});
    return face;
}

// The picture's pixels as the holder hands them over: three bytes a pixel as held, or four.
struct HeldPixels {
    PicturePixels pixels;
    std::vector<std::uint32_t> wide;
};

HeldPixels Held(const EyePicture& picture, int bytesPerPixel, int fullWidth, int fullHeight) {
    HeldPixels held;
    held.pixels.first = picture.bytes.data();
    held.pixels.rowBytes = static_cast<std::size_t>(picture.stride);
    held.pixels.bytesPerPixel = 3;
    if (bytesPerPixel == 4) {
        held.wide.resize(static_cast<std::size_t>(picture.width) * picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* bgr = picture.bytes.data() + y * picture.stride + x * 3;
                // The unused byte is not zero, so that a copy taking it for a colour would show.
                held.wide[static_cast<std::size_t>(y) * picture.width + x] =
                    0xAB000000u | (static_cast<std::uint32_t>(bgr[2]) << 16) | (bgr[1] << 8) | bgr[0];
            }
        held.pixels.first = reinterpret_cast<const std::uint8_t*>(held.wide.data());
        held.pixels.rowBytes = static_cast<std::size_t>(picture.width) * 4;
        held.pixels.bytesPerPixel = 4;
    }
    held.pixels.width = picture.width;
    held.pixels.height = picture.height;
    held.pixels.fullWidth = fullWidth;
    held.pixels.fullHeight = fullHeight;
    return held;
}

// Image coordinates of a point in the picture's own pixels.
void ImagePoint(Point own, int width, int height, double point[2]) {
    point[0] = own.x / width - 0.5;
    point[1] = 0.5 - own.y / height;
}

PlacedMarks Marks(std::initializer_list<MarkPlacement> placements) {
    PlacedMarks placed;
    for (const MarkPlacement placement : placements)
        placed.marks[placed.count++].placement = placement;
    return placed;
}

TEST(MarkNotice, SaysWhatBecameOfEachMarkThatWasSearchedFor) {
    const struct {
        const char* name;
        PlacedMarks placed;
        const char* text;
    } cases[] = {
        {"none yet", Marks({}), ""},
        {"by hand", Marks({MarkPlacement::Hand}), ""},
        {"both by hand", Marks({MarkPlacement::Hand, MarkPlacement::Hand}), ""},
        {"first on a pupil", Marks({MarkPlacement::Pupil}), "瞳孔の中心に合わせました"},
        {"first on an iris", Marks({MarkPlacement::Iris}), "虹彩の中心に合わせました"},
        {"first kept", Marks({MarkPlacement::Kept}), "目が見つからないため、クリックした位置のままです"},
        {"both on pupils", Marks({MarkPlacement::Pupil, MarkPlacement::Pupil}), "2点とも瞳孔の中心に合わせました"},
        {"both kept", Marks({MarkPlacement::Kept, MarkPlacement::Kept}),
         "2点とも目が見つからないため、クリックした位置のままです"},
        {"pupil, then iris", Marks({MarkPlacement::Pupil, MarkPlacement::Iris}),
         "1点目: 瞳孔の中心に合わせました\n2点目: 虹彩の中心に合わせました"},
        {"kept, then pupil", Marks({MarkPlacement::Kept, MarkPlacement::Pupil}),
         "1点目: 目が見つからないため、クリックした位置のままです\n2点目: 瞳孔の中心に合わせました"},
        {"by hand, then searched", Marks({MarkPlacement::Hand, MarkPlacement::Iris}),
         "1点目: クリックした位置に置きました\n2点目: 虹彩の中心に合わせました"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkNoticeText(c.placed), c.text) << c.name;
}

TEST(PupilSnap, AClickWithNoPixelsToSearchIsPlacedByHandExactlyWhereItWas) {
    PupilSnap snap;
    const double click[2] = {-0.123456789012345, 0.0987654321};
    const PlacedMark mark = snap.Search(click, PicturePixels{}, 0);
    EXPECT_EQ(mark.placement, MarkPlacement::Hand);
    EXPECT_EQ(mark.point[0], click[0]);
    EXPECT_EQ(mark.point[1], click[1]);
    EXPECT_EQ(mark.radius, 0.0);
}

TEST(PupilSnap, StoresThePupilsCentreFoundAroundTheClickInImageCoordinates) {
    const Face full = RenderFace(1.0);
    const Face half = RenderFace(0.5);
    const double iris = FaceIris(FaceWidth, FaceHeight);
    const struct {
        const char* name;
        const Face& face;
        int bytesPerPixel;
        // How far the answer may lie from the pupil's centre, in the picture's own pixels: a decode at
        // half the size halves the precision.
        double tolerance;
    } cases[] = {
        {"own size, three bytes a pixel", full, 3, 0.5},
        {"own size, four bytes a pixel", full, 4, 0.5},
        {"half size", half, 3, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HeldPixels held = Held(c.face.picture, c.bytesPerPixel, FaceWidth, FaceHeight);
        PupilSnap snap;
        const Point pupils[] = {c.face.left, c.face.right};
        for (const Point& pupil : pupils) {
            // 0.3 iris radii off the pupil, down and to the left.
            double click[2];
            ImagePoint({pupil.x - 0.24 * iris, pupil.y + 0.18 * iris}, FaceWidth, FaceHeight, click);
            const PlacedMark mark = snap.Search(click, held.pixels, 0);
            ASSERT_EQ(mark.placement, MarkPlacement::Pupil);
            EXPECT_NEAR((mark.point[0] + 0.5) * FaceWidth, pupil.x, c.tolerance);
            EXPECT_NEAR((0.5 - mark.point[1]) * FaceHeight, pupil.y, c.tolerance);
            // The pupil is drawn a third of the iris across.
            EXPECT_NEAR(mark.radius, iris / 3, 0.1 * iris / 3);
        }
    }
}

TEST(PupilSnap, APictureStoredSidewaysIsSearchedAsItIsShown) {
    const Face face = RenderFace(1.0);
    const EyePicture sideways = TurnedClockwise(face.picture);
    const Point pupil = TurnedClockwise(face.picture, face.left);
    const HeldPixels held = Held(sideways, 3, sideways.width, sideways.height);
    double click[2];
    ImagePoint({pupil.x + 5.0, pupil.y - 6.0}, sideways.width, sideways.height, click);
    // Turned a quarter anticlockwise, the face stands upright again.
    PupilSnap snap;
    const PlacedMark mark = snap.Search(click, held.pixels, 1);
    ASSERT_EQ(mark.placement, MarkPlacement::Pupil);
    EXPECT_NEAR((mark.point[0] + 0.5) * sideways.width, pupil.x, 0.5);
    EXPECT_NEAR((0.5 - mark.point[1]) * sideways.height, pupil.y, 0.5);
}

TEST(PupilSnap, AClickWhereNoEyeIsKeepsItsMarkExactlyWhereItWas) {
    const Face face = RenderFace(1.0);
    const HeldPixels held = Held(face.picture, 3, FaceWidth, FaceHeight);
    PupilSnap snap;
    // The cheek, well below the eyes.
    const double click[2] = {-0.1234567890123, -0.2987654321};
    const PlacedMark mark = snap.Search(click, held.pixels, 0);
    EXPECT_EQ(mark.placement, MarkPlacement::Kept);
    EXPECT_EQ(mark.point[0], click[0]);
    EXPECT_EQ(mark.point[1], click[1]);
    EXPECT_EQ(mark.radius, 0.0);
}

TEST(PupilSnap, TheSecondEyeExpectsTheIrisFoundOnTheFirst) {
    const Face full = RenderFace(1.0);
    const Face half = RenderFace(0.5);
    const double iris = FaceIris(FaceWidth, FaceHeight);
    for (const Face* face : {&full, &half}) {
        SCOPED_TRACE(face == &full ? "own size" : "half size");
        const HeldPixels held = Held(face->picture, 3, FaceWidth, FaceHeight);
        PupilSnap snap;
        const IrisExpectation before = snap.NextIris(FaceWidth, FaceHeight);
        EXPECT_EQ(before.radius, EstimatedIrisRadius(FaceWidth, FaceHeight));
        EXPECT_FALSE(before.measured);
        // A click on the cheek finds nothing and changes nothing.
        const double cheek[2] = {-0.1, -0.3};
        snap.Search(cheek, held.pixels, 0);
        EXPECT_EQ(snap.NextIris(FaceWidth, FaceHeight).radius, before.radius);
        EXPECT_FALSE(snap.NextIris(FaceWidth, FaceHeight).measured);
        double click[2];
        ImagePoint(face->left, FaceWidth, FaceHeight, click);
        ASSERT_NE(snap.Search(click, held.pixels, 0).placement, MarkPlacement::Kept);
        // In the picture's own pixels, whatever the scale it was found at.
        const IrisExpectation after = snap.NextIris(FaceWidth, FaceHeight);
        EXPECT_NEAR(after.radius, iris, 0.03 * iris);
        EXPECT_TRUE(after.measured);
        // The second eye does not hand its own over again.
        ImagePoint(face->right, FaceWidth, FaceHeight, click);
        snap.Search(click, held.pixels, 0);
        EXPECT_EQ(snap.NextIris(FaceWidth, FaceHeight).radius, after.radius);
    }
}

// The camera's framing is not known: a face framed so that its irises are far smaller or larger than the
// estimate from the picture's size is snapped all the same, both eyes, the second searched with the
// first's iris.
TEST(PupilSnap, FindsBothPupilsOfAFaceWhateverItsFraming) {
    for (const double share : {0.4, 0.6, 1.35}) {
        SCOPED_TRACE(share);
        const double iris = share * EstimatedIrisRadius(FaceWidth, FaceHeight);
        const Point pupils[] = {{FaceWidth / 2 - 4.3 * iris + 0.37, 402.61}, {FaceWidth / 2 + 4.4 * iris + 0.81, 405.29}};
        const EyePicture picture =
            Render(FaceWithEyes(FaceWidth, FaceHeight, pupils[0], pupils[1], iris), {0.8, 2.0, 5, 92});
        const HeldPixels held = Held(picture, 3, FaceWidth, FaceHeight);
        PupilSnap snap;
        for (const Point& pupil : pupils) {
            double click[2];
            ImagePoint({pupil.x + 0.25 * iris, pupil.y - 0.17 * iris}, FaceWidth, FaceHeight, click);
            const PlacedMark mark = snap.Search(click, held.pixels, 0);
            ASSERT_EQ(mark.placement, MarkPlacement::Pupil);
            EXPECT_NEAR((mark.point[0] + 0.5) * FaceWidth, pupil.x, 0.5);
            EXPECT_NEAR((0.5 - mark.point[1]) * FaceHeight, pupil.y, 0.5);
            EXPECT_NEAR(snap.NextIris(FaceWidth, FaceHeight).radius, iris, 0.03 * iris);
        }
    }
}

} // namespace
