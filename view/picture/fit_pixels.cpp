#include "view/picture/fit_pixels.h"

#include <algorithm>
#include <vector>

namespace {

// Weights are in 1/4096. A fitted pixel's weights along each axis add up to exactly one, so its sums
// over both axes stay below 255 * 4096 * 4096 + rounding, within 32 bits; and one source pixel of
// weight one gives its own value back exactly.
constexpr int WeightBits = 12;
constexpr std::int64_t One = 1 << WeightBits;

// The source pixels along one axis that one fitted pixel covers: count of them from first on, their
// weights from weightsAt on in AxisTaps::weights.
struct Tap {
    int first;
    int count;
    std::size_t weightsAt;
};

struct AxisTaps {
    std::vector<Tap> taps;
    std::vector<std::uint32_t> weights;
};

// The part u / sourceSize of one in weight units, rounded. Weights are told as differences of these,
// so that a fitted pixel's weights add up to exactly One whatever their rounding.
std::uint32_t RoundedShare(std::int64_t u, std::int64_t sourceSize) {
    return static_cast<std::uint32_t>((2 * u * One + sourceSize) / (2 * sourceSize));
}

// The taps of fitted pixels from to to - 1 of fittedSize along an axis of sourceSize pixels. Measured
// in 1/fittedSize of a source pixel, fitted pixel t covers t * sourceSize to (t + 1) * sourceSize and
// source pixel i covers i * fittedSize to (i + 1) * fittedSize: all in integers, the same for a pixel
// whatever range it is worked out in.
AxisTaps TapsAlong(int sourceSize, int fittedSize, int from, int to) {
    const std::int64_t s = sourceSize;
    const std::int64_t f = fittedSize;
    AxisTaps axis;
    axis.taps.reserve(static_cast<std::size_t>(to - from));
    for (int t = from; t < to; ++t) {
        const std::int64_t begin = t * s;
        const std::int64_t end = begin + s;
        const std::int64_t first = begin / f;
        const std::int64_t last = (end + f - 1) / f;
        axis.taps.push_back({static_cast<int>(first), static_cast<int>(last - first), axis.weights.size()});
        for (std::int64_t i = first; i < last; ++i) {
            const std::int64_t coveredFrom = std::max(i * f, begin) - begin;
            const std::int64_t coveredTo = std::min((i + 1) * f, end) - begin;
            axis.weights.push_back(RoundedShare(coveredTo, s) - RoundedShare(coveredFrom, s));
        }
    }
    return axis;
}

// Where the upright fitted pixel (x, y) goes in the turned target: at origin + x * xStep + y * yStep.
struct TurnedPlace {
    std::ptrdiff_t origin;
    std::ptrdiff_t xStep;
    std::ptrdiff_t yStep;
};

TurnedPlace PlaceFor(int width, int height, int quarterTurns) {
    const std::ptrdiff_t w = width;
    const std::ptrdiff_t h = height;
    switch (quarterTurns) {
    case 1: // a pixel on the right moves to the top
        return {(w - 1) * h, -h, 1};
    case 2:
        return {(h - 1) * w + w - 1, -1, -w};
    case 3: // a pixel on the right moves to the bottom
        return {h - 1, h, -1};
    default:
        return {0, 1, w};
    }
}

// Fits the upright fitted pixels of columns left to right - 1 and rows top to bottom - 1 into their
// turned places.
void FitBand(const SourcePixels& source, int width, int height, int quarterTurns, std::uint32_t* target, int left,
             int right, int top, int bottom) {
    const AxisTaps rows = TapsAlong(source.height, height, top, bottom);
    const AxisTaps columns = TapsAlong(source.width, width, left, right);
    const int sourceLeft = columns.taps.front().first;
    const int sourceRight = columns.taps.back().first + columns.taps.back().count;
    const std::size_t sumCount = static_cast<std::size_t>(sourceRight - sourceLeft) * 4;
    std::vector<std::uint32_t> sums(sumCount);
    const TurnedPlace place = PlaceFor(width, height, quarterTurns);
    auto* targetBytes = reinterpret_cast<std::uint8_t*>(target);

    for (int y = top; y < bottom; ++y) {
        // Down the source rows first, each channel of each pixel in the order of its bytes: a loop
        // over plain rows that the compiler widens into vector instructions.
        const Tap& row = rows.taps[static_cast<std::size_t>(y - top)];
        for (int k = 0; k < row.count; ++k) {
            const std::uint32_t weight = rows.weights[row.weightsAt + static_cast<std::size_t>(k)];
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(
                source.first + static_cast<std::size_t>(row.first + k) * source.rowPixels + sourceLeft);
            if (k == 0)
                for (std::size_t i = 0; i < sumCount; ++i)
                    sums[i] = weight * bytes[i];
            else
                for (std::size_t i = 0; i < sumCount; ++i)
                    sums[i] += weight * bytes[i];
        }
        // Then across: each fitted pixel from the columns of sums it covers.
        for (int x = left; x < right; ++x) {
            const Tap& column = columns.taps[static_cast<std::size_t>(x - left)];
            const std::uint32_t* sum = sums.data() + static_cast<std::size_t>(column.first - sourceLeft) * 4;
            const std::uint32_t* weight = columns.weights.data() + column.weightsAt;
            std::uint32_t channels[4] = {1u << (2 * WeightBits - 1), 1u << (2 * WeightBits - 1),
                                         1u << (2 * WeightBits - 1), 1u << (2 * WeightBits - 1)};
            for (int k = 0; k < column.count; ++k, sum += 4)
                for (int c = 0; c < 4; ++c)
                    channels[c] += weight[k] * sum[c];
            std::uint8_t* pixel = targetBytes + (place.origin + x * place.xStep + y * place.yStep) * 4;
            for (int c = 0; c < 4; ++c)
                pixel[c] = static_cast<std::uint8_t>(channels[c] >> (2 * WeightBits));
        }
    }
}

bool Fittable(const SourcePixels& source, int width, int height) {
    return width > 0 && height > 0 && source.width > 0 && source.height > 0 && source.first;
}

} // namespace

void FitPixels(const SourcePixels& source, int width, int height, int quarterTurns, std::uint32_t* target,
               int firstRow, int rowCount) {
    if (!Fittable(source, width, height))
        return;
    const int turnedHeight = quarterTurns % 2 == 1 ? width : height;
    const int endRow = std::min(firstRow + rowCount, turnedHeight);
    firstRow = std::max(firstRow, 0);
    if (firstRow >= endRow)
        return;
    // The turned rows are a band of the upright fitted picture: some of its rows, or for an odd turn
    // some of its columns.
    int left = 0, right = width, top = 0, bottom = height;
    switch (quarterTurns) {
    case 1:
        left = width - endRow;
        right = width - firstRow;
        break;
    case 2:
        top = height - endRow;
        bottom = height - firstRow;
        break;
    case 3:
        left = firstRow;
        right = endRow;
        break;
    default:
        top = firstRow;
        bottom = endRow;
        break;
    }
    FitBand(source, width, height, quarterTurns, target, left, right, top, bottom);
}

void FitUprightRows(const SourcePixels& source, int width, int height, int quarterTurns, std::uint32_t* target,
                    int firstRow, int rowCount) {
    if (!Fittable(source, width, height))
        return;
    const int top = std::max(firstRow, 0);
    const int bottom = std::min(firstRow + rowCount, height);
    if (top < bottom)
        FitBand(source, width, height, quarterTurns, target, 0, width, top, bottom);
}

int FittedRowsFrom(int sourceHeight, int fittedHeight, int sourceRows) {
    if (sourceHeight <= 0 || fittedHeight <= 0 || sourceRows <= 0)
        return 0;
    // Fitted row t covers source rows up to (t + 1) * sourceHeight / fittedHeight, rounded up.
    const std::int64_t rows = static_cast<std::int64_t>(std::min(sourceRows, sourceHeight)) * fittedHeight / sourceHeight;
    return static_cast<int>(rows);
}
