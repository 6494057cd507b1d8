#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "view/picture/image_geometry.h"

namespace {

const double Pi = 3.14159265358979323846;

TEST(MakeRotation, TurnsPointsAboutTheGivenCentre) {
    struct Case {
        double angle;
        double cx, cy;
        double x, y;
        double expectedX, expectedY;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 3.0, 4.0, 3.0, 4.0},
        {Pi / 2, 0.0, 0.0, 1.0, 0.0, 0.0, 1.0},
        {Pi, 0.0, 0.0, 1.0, 2.0, -1.0, -2.0},
        // With y downwards, a turn by -90 degrees moves a point right of the centre above it.
        {-Pi / 2, 200.0, 100.0, 201.0, 100.0, 200.0, 99.0},
        {-Pi / 2, 200.0, 100.0, 200.0, 100.0, 200.0, 100.0},
        {Pi / 2, 10.0, 20.0, 10.0, 30.0, 0.0, 20.0},
        {Pi, 10.0, 20.0, 0.0, 0.0, 20.0, 40.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " about " << c.cx << "," << c.cy);
        const RotationTransform turn = MakeRotation(c.angle, c.cx, c.cy);
        double point[2] = {c.x, c.y};
        TransformPoint(point, turn, point);
        EXPECT_NEAR(point[0], c.expectedX, 1e-9);
        EXPECT_NEAR(point[1], c.expectedY, 1e-9);
    }
}

TEST(MakeRotation, WithoutACentreHasNoShiftAndTheMatrixOfTheAngle) {
    const RotationTransform turn = MakeRotation(0.5);
    EXPECT_DOUBLE_EQ(turn.m11, std::cos(0.5));
    EXPECT_DOUBLE_EQ(turn.m12, std::sin(0.5));
    EXPECT_DOUBLE_EQ(turn.m21, -std::sin(0.5));
    EXPECT_DOUBLE_EQ(turn.m22, std::cos(0.5));
    EXPECT_EQ(turn.dx, 0.0);
    EXPECT_EQ(turn.dy, 0.0);
    EXPECT_DOUBLE_EQ(DegreesToRadians(180), Pi);
}

struct KnownPoint {
    int rotation;
    int x, y;
    double u, v;
};

// A 400x300 picture drawn at (0, 50, 400, 350): its centre is (200, 200) on screen.
TEST(ImageCoordinates, PlaceTheUnturnedPictureFeaturesWhereThePaintingShowsThem) {
    const Rect drawRect{0, 50, 400, 350};
    const KnownPoint cases[] = {
        {0, 200, 200, 0.0, 0.0},
        {0, 400, 50, 0.5, 0.5},
        {0, 0, 350, -0.5, -0.5},
        {0, 300, 200, 0.25, 0.0},
        // Turned anticlockwise, the picture's top right corner is shown at the top left.
        {90, 50, 0, 0.5, 0.5},
        {-90, 350, 400, 0.5, 0.5},
        {270, 350, 400, 0.5, 0.5},
        {-270, 50, 0, 0.5, 0.5},
        {180, 0, 350, 0.5, 0.5},
        {90, 200, 100, 0.25, 0.0},
    };
    for (const KnownPoint& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " client " << c.x << "," << c.y);
        double point1[2] = {};
        double point2[2] = {};
        ClientToImage(drawRect, c.rotation, c.x, c.y, 200, 200, point1, point2);
        EXPECT_NEAR(point1[0], c.u, 1e-9);
        EXPECT_NEAR(point1[1], c.v, 1e-9);
        EXPECT_NEAR(point2[0], 0.0, 1e-9);
        EXPECT_NEAR(point2[1], 0.0, 1e-9);

        const double image[2] = {c.u, c.v};
        PixelPoint client1;
        PixelPoint client2;
        ImageToClient(drawRect, c.rotation, image, image, client1, client2);
        // Truncation may land a coordinate one pixel short of the exact value.
        EXPECT_NEAR(client1.x, c.x, 1);
        EXPECT_NEAR(client1.y, c.y, 1);
        EXPECT_EQ(client2.x, client1.x);
        EXPECT_EQ(client2.y, client1.y);
    }
}

TEST(ImageCoordinates, DoNotDependOnTheWindowSize) {
    const Rect small{10, 10, 110, 85};
    const Rect large{100, 40, 900, 640};
    double inSmall[2] = {};
    double inLarge[2] = {};
    double unused[2] = {};
    // The same feature of the picture: a quarter from the left, a third from the top.
    ClientToImage(small, 0, 35, 35, 0, 0, inSmall, unused);
    ClientToImage(large, 0, 300, 240, 0, 0, inLarge, unused);
    EXPECT_NEAR(inSmall[0], inLarge[0], 1e-9);
    EXPECT_NEAR(inSmall[1], inLarge[1], 1e-9);
}

TEST(ImageCoordinates, RoundTripReturnsEveryPixelApartFromTruncation) {
    const Rect drawRects[] = {{0, 50, 400, 350}, {35, 10, 85, 60}, {13, 17, 1214, 918}, {250, 0, 551, 401}};
    const int rotations[] = {0, 90, -90, 180, 270, -270};
    for (const Rect& drawRect : drawRects) {
        for (int rotation : rotations) {
            SCOPED_TRACE(::testing::Message() << "rotation " << rotation << " rect " << drawRect.left << ","
                                              << drawRect.top << "," << drawRect.right << "," << drawRect.bottom);
            int mismatches = 0;
            // Points spread over the picture's area and beyond it, so the turned picture's corners
            // and points outside it are covered as well.
            for (int x = drawRect.left - 60; x < drawRect.right + 60; x += 7) {
                for (int y = drawRect.top - 60; y < drawRect.bottom + 60; y += 5) {
                    double point1[2] = {};
                    double point2[2] = {};
                    ClientToImage(drawRect, rotation, x, y, x + 1, y + 2, point1, point2);
                    PixelPoint back1;
                    PixelPoint back2;
                    ImageToClient(drawRect, rotation, point1, point2, back1, back2);
                    // Truncation goes towards zero, so left of or above the client origin it
                    // lands one pixel the other way.
                    const bool near1 = std::abs(back1.x - x) <= 1 && std::abs(back1.y - y) <= 1;
                    const bool near2 = std::abs(back2.x - (x + 1)) <= 1 && std::abs(back2.y - (y + 2)) <= 1;
                    if (!near1 || !near2)
                        ++mismatches;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

TEST(ContainsPoint, CountsTheLeftAndTopEdgesInsideAndTheOthersOutside) {
    const Rect rect{10, 20, 30, 40};
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {29, 39, true},  {30, 20, false}, {10, 40, false},
        {9, 25, false}, {15, 19, false}, {20, 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsPoint(rect, c.x, c.y), c.inside) << c.x << "," << c.y;
}

} // namespace
