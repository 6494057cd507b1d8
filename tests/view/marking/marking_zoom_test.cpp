#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "view/marking/marking_zoom.h"
#include "view/marking/zoomed_pixels.h"

namespace {

TEST(MarkingZoomSteps, GrowByHalfAndEndExactlyOnFourScreenPixelsPerPicturePixel) {
    const struct {
        double fitted;
        int count;
    } cases[] = {
        // A 24 MP picture in a maximized window, and one in a small window.
        {0.2, 7},
        {0.05, 11},
        {1.0, 3},
        // Close below the largest zoom: one step, straight to it.
        {2.5, 1},
        {3.9, 1},
        // Already as large as the largest zoom, or no picture at all: nothing to zoom.
        {4.0, 0},
        {6.0, 0},
        {0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fitted);
        const std::vector<double> steps = MarkingZoomSteps(c.fitted);
        ASSERT_EQ(static_cast<int>(steps.size()), c.count);
        if (steps.empty())
            continue;
        EXPECT_EQ(steps.back(), LargestMarkingZoom);
        double previous = c.fitted;
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            EXPECT_DOUBLE_EQ(steps[i], previous * MarkingZoomStep) << i;
            previous = steps[i];
        }
        // The last notch still shows a change, and no larger one than the others would.
        if (steps.size() > 1) {
            EXPECT_GT(steps.back() / previous, 1.2);
            EXPECT_LE(steps.back() / previous, 1.8);
        }
    }
}

// A 6000x4000 picture fitted into a maximized window's frame, turned by rotation.
MarkingZoom CameraPicture(int rotation) {
    FittedPicture fitted;
    fitted.rotation = rotation;
    fitted.width = 6000;
    fitted.height = 4000;
    // Fitted as painting fits it: sideways into the frame's central square.
    fitted.drawRect = FitTurnedPicture(Rect{10, 20, 1210, 820}, 6000, 4000, rotation);
    return MarkingZoom(fitted);
}

double Distance(const double a[2], const double b[2]) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// The turned picture's point at the centre of client pixel (x, y).
void UnderPixel(const MarkingZoom& zoom, int x, int y, double turned[2]) {
    zoom.ClientToTurned(x + 0.5, y + 0.5, turned);
}

TEST(MarkingZoom, ZoomsAboutTheCursorKeepingThePicturePointUnderIt) {
    for (const int rotation : {0, 90, 180, 270}) {
        MarkingZoom zoom = CameraPicture(rotation);
        const Rect view = zoom.View();
        ASSERT_GT(zoom.StepCount(), 3) << rotation;
        // Away from the picture's edges, in and out again in several notches and in one of several.
        const struct {
            int x, y, notches;
        } turns[] = {
            {view.left + 400, view.top + 300, 1},  {view.left + 410, view.top + 290, 2},
            {view.left + 405, view.top + 310, 1},  {view.left + 400, view.top + 300, -1},
            {view.left + 390, view.top + 300, -2},
        };
        for (const auto& t : turns) {
            SCOPED_TRACE(::testing::Message() << "rotation " << rotation << " at " << t.x << "," << t.y);
            double before[2];
            UnderPixel(zoom, t.x, t.y, before);
            const int step = zoom.Step();
            ASSERT_TRUE(zoom.Turn(t.notches, t.x, t.y));
            EXPECT_EQ(zoom.Step(), step + t.notches);
            double after[2];
            UnderPixel(zoom, t.x, t.y, after);
            EXPECT_LT(Distance(before, after), 1e-9);
        }
        // Back to the fitted view, which is where it is whatever the cursor.
        EXPECT_TRUE(zoom.Turn(-1, view.left + 20, view.top + 20));
        EXPECT_TRUE(zoom.IsFitted());
        // Out of the fitted view, or in beyond the largest zoom, nothing changes.
        EXPECT_FALSE(zoom.Turn(-1, view.left + 5, view.top + 5));
        EXPECT_TRUE(zoom.Turn(100, view.left + 5, view.top + 5));
        EXPECT_EQ(zoom.Scale(), LargestMarkingZoom);
        EXPECT_FALSE(zoom.Turn(1, view.left + 5, view.top + 5));
    }
}

// Zoomed in at the view's edge or corner, the picture's edge stays at the view's edge; zoomed out then
// about the opposite side, the view would reach beyond the picture: it stops at the picture's edge.
TEST(MarkingZoom, NearAnEdgeOrACornerShowsThePictureUpToThatEdgeAndNeverBeyond) {
    // The side zoomed in at, as fractions of the view, and which of the view's edges must then lie on
    // the picture's edges.
    const struct {
        const char* name;
        double x, y;
        bool left, top, right, bottom;
    } cases[] = {
        {"top left corner", 0.0, 0.0, true, true, false, false},
        {"top right corner", 1.0, 0.0, false, true, true, false},
        {"bottom left corner", 0.0, 1.0, true, false, false, true},
        {"bottom right corner", 1.0, 1.0, false, false, true, true},
        {"left edge", 0.0, 0.5, true, false, false, false},
        {"top edge", 0.5, 0.0, false, true, false, false},
        {"right edge", 1.0, 0.5, false, false, true, false},
        {"bottom edge", 0.5, 1.0, false, false, false, true},
        // A cursor beside the view counts as on its nearest edge.
        {"beside the view, left of it", -0.2, 0.5, true, false, false, false},
    };
    for (const int rotation : {0, 90, 180, 270}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "rotation " << rotation << ", " << c.name);
            MarkingZoom zoom = CameraPicture(rotation);
            const Rect view = zoom.View();
            const auto at = [&](double x, double y) {
                return PixelPoint{view.left + static_cast<int>(std::floor(x * (view.right - view.left - 1))),
                                  view.top + static_cast<int>(std::floor(y * (view.bottom - view.top - 1)))};
            };
            const PixelPoint zoomedAt = at(c.x, c.y);
            const PixelPoint out = at(1.0 - c.x, 1.0 - c.y);
            const auto expectEdges = [&] {
                double topLeft[2];
                double bottomRight[2];
                zoom.ClientToTurned(view.left, view.top, topLeft);
                zoom.ClientToTurned(view.right, view.bottom, bottomRight);
                const double width = zoom.TurnedWidth();
                const double height = zoom.TurnedHeight();
                EXPECT_GE(topLeft[0], 0.0);
                EXPECT_GE(topLeft[1], 0.0);
                EXPECT_LE(bottomRight[0], width + 1e-9);
                EXPECT_LE(bottomRight[1], height + 1e-9);
                if (c.left) {
                    EXPECT_NEAR(topLeft[0], 0.0, 1e-9);
                }
                if (c.top) {
                    EXPECT_NEAR(topLeft[1], 0.0, 1e-9);
                }
                if (c.right) {
                    EXPECT_NEAR(bottomRight[0], width, 1e-9);
                }
                if (c.bottom) {
                    EXPECT_NEAR(bottomRight[1], height, 1e-9);
                }
            };
            for (int notch = 0; notch < zoom.StepCount(); ++notch) {
                SCOPED_TRACE("in");
                ASSERT_TRUE(zoom.Turn(1, zoomedAt.x, zoomedAt.y));
                expectEdges();
            }
            while (zoom.Step() > 1) {
                SCOPED_TRACE("out");
                ASSERT_TRUE(zoom.Turn(-1, out.x, out.y));
                expectEdges();
            }
        }
    }
}

// How image coordinates change, in picture pixels, from one client pixel to the one right of it and
// to the one below it: the picture is turned anticlockwise on the screen.
struct TurnCase {
    int rotation;
    double rightU, rightV;
    double downU, downV;
};

TEST(MarkingZoom, ClientPixelsMapToTheImageCoordinatesOfTheirCentresInEveryTurn) {
    const TurnCase cases[] = {
        {0, 1, 0, 0, -1}, {90, 0, -1, -1, 0}, {180, -1, 0, 0, 1}, {270, 0, 1, 1, 0}, {-90, 0, 1, 1, 0},
    };
    for (const TurnCase& c : cases) {
        MarkingZoom zoom = CameraPicture(c.rotation);
        const Rect view = zoom.View();
        const int x = view.left + 300;
        const int y = view.top + 200;
        // The feature at the cursor's pixel centre in the fitted view: the zoom keeps it there.
        double feature[2];
        {
            double turned[2];
            UnderPixel(zoom, x, y, turned);
            double own[2];
            OwnFromTurned(zoom.QuarterTurns(), 6000, 4000, turned, own);
            feature[0] = own[0] / 6000 - 0.5;
            feature[1] = 0.5 - own[1] / 4000;
        }
        while (zoom.Turn(1, x, y)) {
            SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " at zoom " << zoom.Scale());
            const double pixel = 1.0 / zoom.Scale();
            double here[2];
            double right[2];
            double down[2];
            zoom.ClientToImage(x, y, here);
            zoom.ClientToImage(x + 1, y, right);
            zoom.ClientToImage(x, y + 1, down);
            EXPECT_NEAR(here[0], feature[0], 1e-12);
            EXPECT_NEAR(here[1], feature[1], 1e-12);
            EXPECT_NEAR((right[0] - here[0]) * 6000, c.rightU * pixel, 1e-9);
            EXPECT_NEAR((right[1] - here[1]) * 4000, c.rightV * pixel, 1e-9);
            EXPECT_NEAR((down[0] - here[0]) * 6000, c.downU * pixel, 1e-9);
            EXPECT_NEAR((down[1] - here[1]) * 4000, c.downV * pixel, 1e-9);
        }
    }
}

TEST(MarkingZoom, TheFittedViewMapsAsItAlwaysHasAlsoAfterZoomingInAndOut) {
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        MarkingZoom zoom = CameraPicture(rotation);
        const Rect drawn = zoom.Fitted().drawRect;
        const Rect view = zoom.View();
        for (int round = 0; round < 2; ++round) {
            for (const PixelPoint at : {PixelPoint{view.left, view.top}, PixelPoint{view.left + 333, view.top + 222},
                                        PixelPoint{view.right - 1, view.bottom - 1}}) {
                double expected[2];
                double unused[2];
                ClientToImage(drawn, rotation, at.x, at.y, at.x, at.y, expected, unused);
                double mapped[2];
                zoom.ClientToImage(at.x, at.y, mapped);
                EXPECT_EQ(mapped[0], expected[0]);
                EXPECT_EQ(mapped[1], expected[1]);
                PixelPoint back[2];
                ImageToClient(drawn, rotation, expected, expected, back[0], back[1]);
                const PixelPoint shown = zoom.ImageToClient(expected);
                EXPECT_EQ(shown.x, back[0].x);
                EXPECT_EQ(shown.y, back[0].y);
            }
            zoom.Turn(3, view.left + 100, view.top + 100);
            zoom.Turn(-3, view.left + 500, view.top + 300);
        }
    }
}

TEST(MarkingZoom, ARoundTripFromImageToScreenAndBackStaysWithinHalfAScreenPixel) {
    std::uint32_t seed = 2024;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / static_cast<double>(1u << 24);
    };
    for (const int rotation : {0, 90, 180, 270}) {
        MarkingZoom zoom = CameraPicture(rotation);
        const Rect view = zoom.View();
        for (int notch = 0; notch < zoom.StepCount(); ++notch) {
            zoom.Turn(1, view.left + 200 + notch * 40, view.top + 150 + notch * 20);
            SCOPED_TRACE(::testing::Message() << "rotation " << rotation << " at zoom " << zoom.Scale());
            for (int i = 0; i < 50; ++i) {
                // A point of the picture that the zoomed view shows.
                double turned[2];
                zoom.ClientToTurned(view.left + random() * (view.right - view.left),
                                    view.top + random() * (view.bottom - view.top), turned);
                double own[2];
                OwnFromTurned(zoom.QuarterTurns(), 6000, 4000, turned, own);
                const double point[2] = {own[0] / 6000 - 0.5, 0.5 - own[1] / 4000};
                const PixelPoint shown = zoom.ImageToClient(point);
                ASSERT_TRUE(ContainsPoint(view, shown.x, shown.y));
                double back[2];
                zoom.ClientToImage(shown.x, shown.y, back);
                // In picture pixels, each way.
                EXPECT_LE(std::abs(back[0] - point[0]) * 6000, 0.5 / zoom.Scale() + 1e-9);
                EXPECT_LE(std::abs(back[1] - point[1]) * 4000, 0.5 / zoom.Scale() + 1e-9);
            }
        }
    }
}

TEST(MarkingZoom, APictureTurnedByOtherThanQuarterTurnsOrWithoutASizeStaysFitted) {
    for (const FittedPicture fitted :
         {FittedPicture{Rect{0, 0, 300, 200}, 45, 600, 400}, FittedPicture{Rect{0, 0, 300, 200}, 0, 0, 0},
          FittedPicture{Rect{0, 0, 0, 0}, 0, 600, 400}}) {
        MarkingZoom zoom(fitted);
        EXPECT_EQ(zoom.StepCount(), 0);
        EXPECT_FALSE(zoom.Turn(1, 100, 100));
        EXPECT_TRUE(zoom.IsFitted());
    }
}

// A width x height picture whose pixels each carry their own number, three bytes a pixel in rows padded
// as a DIB's, or four.
struct NumberedPicture {
    NumberedPicture(int w, int h, int bytes) : width(w), height(h), bytesPerPixel(bytes) {
        rowBytes = (static_cast<size_t>(width) * bytesPerPixel + 3) & ~static_cast<size_t>(3);
        data.resize(rowBytes * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t number = Number(x, y);
                std::uint8_t* pixel = &data[y * rowBytes + static_cast<size_t>(x) * bytesPerPixel];
                pixel[0] = number & 0xFF;
                pixel[1] = (number >> 8) & 0xFF;
                pixel[2] = (number >> 16) & 0xFF;
            }
    }
    static std::uint32_t Number(int x, int y) { return static_cast<std::uint32_t>(y * 256 + x + 1); }
    PicturePixels Pixels() const { return {data.data(), rowBytes, bytesPerPixel, width, height, width, height}; }
    int width;
    int height;
    int bytesPerPixel;
    size_t rowBytes = 0;
    std::vector<std::uint8_t> data;
};

TEST(ZoomedView, FromOneScreenPixelPerPicturePixelShowsThePixelUnderEachScreenPixelsCentre) {
    for (const int bytes : {3, 4}) {
        // An odd width: rows of three bytes a pixel end in padding.
        const NumberedPicture picture(61, 40, bytes);
        for (const int rotation : {0, 90, 180, 270}) {
            SCOPED_TRACE(::testing::Message() << bytes << " bytes a pixel, rotation " << rotation);
            FittedPicture fitted{FitTurnedPicture(Rect{3, 5, 125, 85}, 61, 40, rotation), rotation, 61, 40};
            MarkingZoom zoom(fitted);
            const Rect view = zoom.View();
            while (zoom.Turn(1, view.left + 40, view.top + 30)) {
                if (zoom.Scale() < 1.0)
                    continue;
                const int width = view.right - view.left;
                const int height = view.bottom - view.top;
                std::vector<std::uint32_t> shown(static_cast<size_t>(width) * height);
                DrawZoomedView(zoom, picture.Pixels(), shown.data());
                int wrong = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        // The point the click's image coordinates are made of, before the division
                        // that would blur a point right on a pixel's edge.
                        double turned[2];
                        zoom.ClientToTurned(view.left + x + 0.5, view.top + y + 0.5, turned);
                        double own[2];
                        OwnFromTurned(zoom.QuarterTurns(), 61, 40, turned, own);
                        const int ownX = static_cast<int>(std::floor(own[0]));
                        const int ownY = static_cast<int>(std::floor(own[1]));
                        wrong += shown[static_cast<size_t>(y) * width + x] != NumberedPicture::Number(ownX, ownY);
                    }
                EXPECT_EQ(wrong, 0) << "at zoom " << zoom.Scale();
            }
        }
    }
}

TEST(ZoomedView, BelowOneScreenPixelPerPicturePixelAveragesThePixelsEachScreenPixelCovers) {
    // A checkerboard of black and white pixels, each screen pixel covering two by two of them.
    const int width = 40;
    const int height = 30;
    std::vector<std::uint8_t> data(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                data[(static_cast<size_t>(y) * width + x) * 4 + channel] = (x + y) % 2 ? 255 : 0;
    const PicturePixels pixels{data.data(), static_cast<size_t>(width) * 4, 4, width, height, width, height};
    MarkingZoom zoom(FittedPicture{Rect{0, 0, 20, 15}, 0, width, height});
    ASSERT_EQ(zoom.Scale(), 0.5);
    std::vector<std::uint32_t> shown(20 * 15);
    DrawZoomedView(zoom, pixels, shown.data());
    for (const std::uint32_t pixel : shown)
        EXPECT_EQ(pixel, 0x808080u);
}

} // namespace
