#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "view/picture/fit_pixels.h"
#include "view/picture/picture_layout.h"
#include "view/picture/row_helper.h"

namespace {

struct FitCase {
    const char* name;
    int sourceWidth, sourceHeight;
    int width, height;
};

const FitCase Cases[] = {
    {"shrunk by non-integer factors", 37, 23, 10, 7},
    {"shrunk a little", 150, 100, 131, 87},
    {"shrunk more across than down", 61, 20, 9, 17},
    {"at its own size", 13, 9, 13, 9},
    {"enlarged", 5, 4, 17, 11},
    {"enlarged by a whole factor", 3, 3, 9, 9},
    {"enlarged across, shrunk down", 10, 40, 25, 13},
    {"one pixel wide", 1, 20, 1, 7},
    {"one pixel wide, widened", 1, 5, 3, 12},
    {"one pixel high", 30, 1, 11, 1},
    {"into one pixel", 40, 30, 1, 1},
    {"into one column", 25, 18, 1, 6},
    {"into one row", 25, 18, 6, 1},
};

// A source of noise in every byte, the unused one too, with rows longer than the picture: what lies
// beyond a row's width must not show.
struct Source {
    std::vector<std::uint32_t> pixels;
    SourcePixels view;
};

Source NoiseSource(int width, int height) {
    Source source;
    const std::size_t rowPixels = static_cast<std::size_t>(width) + 3;
    source.pixels.resize(rowPixels * static_cast<std::size_t>(height));
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(width * 31 + height);
    for (std::uint32_t& pixel : source.pixels) {
        state = state * 1664525u + 1013904223u;
        pixel = state;
    }
    source.view = {source.pixels.data(), rowPixels, width, height};
    return source;
}

// Filled with a value no fitted pixel is expected to be, so that a pixel left unwritten shows.
constexpr std::uint32_t Unwritten = 0xDEADBEEFu;

std::vector<std::uint32_t> Fitted(const Source& source, const FitCase& c, int quarterTurns) {
    std::vector<std::uint32_t> target(static_cast<std::size_t>(c.width) * c.height, Unwritten);
    const int turnedHeight = quarterTurns % 2 == 1 ? c.width : c.height;
    FitPixels(source.view, c.width, c.height, quarterTurns, target.data(), 0, turnedHeight);
    return target;
}

// Channel k (a byte) of the fitted pixel (x, y): the average over the area of the source it covers,
// in source pixels, of every source pixel by the part of it inside that area.
double AreaAverage(const SourcePixels& source, int width, int height, int x, int y, int k) {
    const double across = static_cast<double>(source.width) / width;
    const double down = static_cast<double>(source.height) / height;
    const double left = x * across, right = (x + 1) * across;
    const double top = y * down, bottom = (y + 1) * down;
    double sum = 0.0;
    for (int j = 0; j < source.height; ++j) {
        const double rowPart = std::min(bottom, j + 1.0) - std::max(top, static_cast<double>(j));
        if (rowPart <= 0.0)
            continue;
        for (int i = 0; i < source.width; ++i) {
            const double columnPart = std::min(right, i + 1.0) - std::max(left, static_cast<double>(i));
            if (columnPart <= 0.0)
                continue;
            const std::uint32_t pixel = source.first[static_cast<std::size_t>(j) * source.rowPixels + i];
            sum += rowPart * columnPart * ((pixel >> (8 * k)) & 0xFF);
        }
    }
    return sum / (across * down);
}

TEST(FitPixels, EachPixelIsTheAverageOfTheSourceAreaItCovers) {
    for (const FitCase& c : Cases) {
        const Source source = NoiseSource(c.sourceWidth, c.sourceHeight);
        const std::vector<std::uint32_t> fitted = Fitted(source, c, 0);
        int worst = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const double expected = AreaAverage(source.view, c.width, c.height, x, y, k);
                    const int actual = (fitted[static_cast<std::size_t>(y) * c.width + x] >> (8 * k)) & 0xFF;
                    worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(actual - expected))));
                }
        EXPECT_LE(worst, 1) << c.name;
    }
}

TEST(FitPixels, AtTheSourcesOwnSizeCopiesItExactly) {
    const Source source = NoiseSource(13, 9);
    const std::vector<std::uint32_t> fitted = Fitted(source, {"own size", 13, 9, 13, 9}, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(fitted[static_cast<std::size_t>(y) * 13 + x], source.view.first[y * source.view.rowPixels + x])
                << x << ", " << y;
}

TEST(FitPixels, TurnedIsTheFittedPictureTurned) {
    for (const FitCase& c : Cases) {
        const Source source = NoiseSource(c.sourceWidth, c.sourceHeight);
        const std::vector<std::uint32_t> upright = Fitted(source, c, 0);
        for (int quarterTurns = 1; quarterTurns < 4; ++quarterTurns) {
            std::vector<std::uint32_t> expected(upright.size());
            TurnPixels(upright.data(), c.width, c.height, quarterTurns, expected.data());
            EXPECT_EQ(Fitted(source, c, quarterTurns), expected) << c.name << ", " << quarterTurns << " quarter turns";
        }
    }
}

// Every split of the turned rows into an upper and a lower range, the empty ones and those of one row
// included: each range writes its own rows and no others, with the pixels of one range over all rows.
TEST(FitPixels, AnySplitOfTheRowsGivesThePixelsOfOneRange) {
    for (const FitCase& c : Cases) {
        const Source source = NoiseSource(c.sourceWidth, c.sourceHeight);
        for (int quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
            const std::vector<std::uint32_t> whole = Fitted(source, c, quarterTurns);
            const int turnedWidth = quarterTurns % 2 == 1 ? c.height : c.width;
            const int turnedHeight = quarterTurns % 2 == 1 ? c.width : c.height;
            for (int split = 0; split <= turnedHeight; ++split) {
                const struct {
                    const char* name;
                    int firstRow, rowCount;
                } ranges[] = {{"upper", 0, split}, {"lower", split, turnedHeight - split}};
                for (const auto& range : ranges) {
                    std::vector<std::uint32_t> target(whole.size(), Unwritten);
                    FitPixels(source.view, c.width, c.height, quarterTurns, target.data(), range.firstRow,
                              range.rowCount);
                    std::vector<std::uint32_t> expected(whole.size(), Unwritten);
                    const auto rowStart = [&](int row) { return static_cast<std::ptrdiff_t>(row) * turnedWidth; };
                    std::copy(whole.begin() + rowStart(range.firstRow),
                              whole.begin() + rowStart(range.firstRow + range.rowCount),
                              expected.begin() + rowStart(range.firstRow));
                    EXPECT_EQ(target, expected) << c.name << ", " << quarterTurns << " quarter turns, the " << range.name
                                                << " " << range.rowCount << " rows of a split at " << split;
                }
            }
        }
    }
}

// Fitted as a decode gives the rows: the upright rows that the source rows decoded so far allow, from
// the source as it is then (the rows below not decoded yet, here noise of another seed), and the rest
// once the whole source is there, give the pixels of one fit after the decode at every turn.
TEST(FitPixels, UprightRowsFittedFromTheSourceRowsAboveThemGiveTheWholeFit) {
    for (const FitCase& c : Cases) {
        const Source source = NoiseSource(c.sourceWidth, c.sourceHeight);
        const Source other = NoiseSource(c.sourceWidth + 1, c.sourceHeight + 1);
        for (int quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
            const std::vector<std::uint32_t> whole = Fitted(source, c, quarterTurns);
            for (int decoded = 0; decoded <= c.sourceHeight; ++decoded) {
                Source partial = source;
                for (int row = decoded; row < c.sourceHeight; ++row)
                    std::copy_n(other.pixels.begin() + static_cast<std::ptrdiff_t>(row * other.view.rowPixels),
                                source.view.rowPixels,
                                partial.pixels.begin() + static_cast<std::ptrdiff_t>(row * source.view.rowPixels));
                partial.view.first = partial.pixels.data();
                const int ready = FittedRowsFrom(c.sourceHeight, c.height, decoded);
                ASSERT_LE(ready, c.height);
                std::vector<std::uint32_t> target(whole.size(), Unwritten);
                FitUprightRows(partial.view, c.width, c.height, quarterTurns, target.data(), 0, ready);
                FitUprightRows(source.view, c.width, c.height, quarterTurns, target.data(), ready, c.height - ready);
                EXPECT_EQ(target, whole) << c.name << ", " << quarterTurns << " quarter turns, " << ready
                                         << " rows fitted from " << decoded << " source rows";
            }
            EXPECT_EQ(c.height, FittedRowsFrom(c.sourceHeight, c.height, c.sourceHeight)) << c.name;
        }
    }
}

// A helper thread fills bands of the rows beside the caller: their bands meet without a gap or a row
// that differs.
TEST(FitPixels, SharedWithAHelperThreadGivesThePixelsOfOneThread) {
    const FitCase c = {"camera picture at a quarter into a window", 611, 457, 541, 405};
    const Source source = NoiseSource(c.sourceWidth, c.sourceHeight);
    RowHelper helper;
    for (int quarterTurns = 0; quarterTurns < 4; ++quarterTurns) {
        std::vector<std::uint32_t> target(static_cast<std::size_t>(c.width) * c.height, Unwritten);
        helper.Fill(quarterTurns % 2 == 1 ? c.width : c.height, 16, [&](int firstRow, int rowCount) {
            FitPixels(source.view, c.width, c.height, quarterTurns, target.data(), firstRow, rowCount);
        });
        EXPECT_EQ(target, Fitted(source, c, quarterTurns)) << quarterTurns << " quarter turns";
    }
}

} // namespace
