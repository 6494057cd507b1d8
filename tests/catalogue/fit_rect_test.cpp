#include <gtest/gtest.h>

#include "catalogue/fit_rect.h"

namespace {

struct FitCase {
    Rect source;
    int aspectX;
    int aspectY;
    Rect expected;
};

TEST(FitRectToAspect, CentresTheLargestBoxOfTheProportion) {
    const FitCase cases[] = {
        {{0, 0, 400, 300}, 4, 3, {0, 0, 400, 300}},
        {{0, 0, 400, 300}, 1, 1, {50, 0, 350, 300}},
        {{0, 0, 400, 300}, 2, 1, {0, 50, 400, 250}},
        // Offsets and odd sizes: the width is truncated, then the left edge.
        {{10, 20, 411, 120}, 3, 1, {60, 20, 360, 120}},
        {{10, 20, 111, 320}, 1, 1, {10, 119, 111, 220}},
        // Halving rounds toward zero, also left of the origin.
        {{-11, 0, 0, 10}, 1, 1, {-10, 0, 0, 10}},
        // Nothing to fit into, or nothing to fit: empty boxes, no division by zero.
        {{0, 0, 0, 300}, 4, 3, {0, 150, 0, 150}},
        {{0, 0, 400, 0}, 4, 3, {200, 0, 200, 0}},
        {{0, 0, 400, 300}, 0, 3, {200, 150, 200, 150}},
        {{0, 0, 400, 300}, 4, 0, {200, 150, 200, 150}},
        {{0, 0, 0, 0}, 0, 0, {0, 0, 0, 0}},
        // Sizes of real pictures, where width times proportion overflows 32 bits.
        {{0, 0, 100000, 30000}, 100000, 100000, {35000, 0, 65000, 30000}},
    };
    for (const FitCase& c : cases) {
        const Rect box = FitRectToAspect(c.source, c.aspectX, c.aspectY);
        EXPECT_EQ(box.left, c.expected.left) << c.aspectX << ":" << c.aspectY;
        EXPECT_EQ(box.top, c.expected.top) << c.aspectX << ":" << c.aspectY;
        EXPECT_EQ(box.right, c.expected.right) << c.aspectX << ":" << c.aspectY;
        EXPECT_EQ(box.bottom, c.expected.bottom) << c.aspectX << ":" << c.aspectY;
    }
}

} // namespace
