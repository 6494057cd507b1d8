#include "eyes/grey_copy.h"

#include <algorithm>

#include "eyes/parallel_work.h"

namespace {

// A block of a large reduction is averaged over a grid of this many samples a side: a face or a pair of
// irises spans many blocks, and reading every pixel of a 24 MP picture would cost more than the search.
constexpr int BlockSamples = 4;
// A thread is worth its start for this many rows of the copy at least.
constexpr int MinimumBandRows = 32;

} // namespace

GreyCopy::GreyCopy(const BgrRows& picture, int factorGiven)
    : GreyCopy(picture, factorGiven, {0, 0, picture.width, picture.height}) {}

GreyCopy::GreyCopy(const BgrRows& picture, int factorGiven, Window only) : factor(std::max(1, factorGiven)) {
    reducedWidth = width = picture.width / factor;
    reducedHeight = height = picture.height / factor;
    pixels.resize(static_cast<std::size_t>(width) * height);
    const int left = std::clamp(only.left / factor, 0, width);
    const int right = std::clamp(only.right / factor + 1, left, width);
    const int top = std::clamp(only.top / factor, 0, height);
    const int bottom = std::clamp(only.bottom / factor + 1, top, height);
    const int samples = std::min(factor, BlockSamples);
    std::vector<int> offsets(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        offsets[static_cast<std::size_t>(i)] = (2 * i + 1) * factor / (2 * samples);
    const std::uint32_t count = static_cast<std::uint32_t>(samples * samples);
    // Reading a 24 MP picture costs more than anything the search does after it: the rows are reduced on
    // every core, each band of rows on its own.
    InBands(bottom - top, MinimumBandRows, [&](int begin, int end) {
        std::vector<std::uint32_t> sums(static_cast<std::size_t>(width));
        for (int y = top + begin; y < top + end; ++y) {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int row : offsets) {
                const std::uint8_t* line =
                    picture.bytes + (static_cast<std::ptrdiff_t>(y) * factor + row) * picture.stride;
                for (int x = left; x < right; ++x) {
                    const std::uint8_t* block = line + 3 * static_cast<std::ptrdiff_t>(x) * factor;
                    std::uint32_t sum = 0;
                    // Brightness as the eye sees it: BT.601 weights in 8-bit fixed point.
                    for (int column : offsets) {
                        const std::uint8_t* bgr = block + 3 * column;
                        sum += 29u * bgr[0] + 150u * bgr[1] + 77u * bgr[2];
                    }
                    sums[static_cast<std::size_t>(x)] += sum;
                }
            }
            for (int x = left; x < right; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint8_t>((sums[static_cast<std::size_t>(x)] / count + 128u) >> 8);
        }
    });
}

GreyCopy::GreyCopy(const GreyCopy& upright, int turns, int padGiven)
    : factor(upright.factor), quarterTurns(((turns % 4) + 4) % 4), pad(std::max(0, padGiven)),
      reducedWidth(upright.reducedWidth), reducedHeight(upright.reducedHeight) {
    const bool across = quarterTurns % 2 == 1;
    const int turnedWidth = across ? reducedHeight : reducedWidth;
    const int turnedHeight = across ? reducedWidth : reducedHeight;
    width = turnedWidth + 2 * pad;
    height = turnedHeight + 2 * pad;
    pixels.resize(static_cast<std::size_t>(width) * height);
    if (turnedWidth <= 0 || turnedHeight <= 0)
        return;
    // Along a row of the turned copy the upright pixels lie a fixed step apart: a row is read from where
    // it starts in the upright copy, one step at a time, its padding repeating the row's two ends.
    const std::ptrdiff_t rowStep = upright.width;
    for (int v = 0; v < height; ++v) {
        const int tv = std::clamp(v - pad, 0, turnedHeight - 1);
        const std::uint8_t* start = nullptr;
        std::ptrdiff_t step = 1;
        switch (quarterTurns) {
        case 1:
            start = upright.Row(0) + (reducedWidth - 1 - tv);
            step = rowStep;
            break;
        case 2:
            start = upright.Row(reducedHeight - 1 - tv) + (reducedWidth - 1);
            step = -1;
            break;
        case 3:
            start = upright.Row(reducedHeight - 1) + tv;
            step = -rowStep;
            break;
        default:
            start = upright.Row(tv);
            break;
        }
        std::uint8_t* out = pixels.data() + static_cast<std::ptrdiff_t>(v) * width;
        std::fill(out, out + pad, start[0]);
        for (int tu = 0; tu < turnedWidth; ++tu)
            out[pad + tu] = start[step * tu];
        std::fill(out + pad + turnedWidth, out + width, start[step * (turnedWidth - 1)]);
    }
}

GreyCopy::Point GreyCopy::ToPicture(Point copy) const {
    const double u = copy.x - pad, v = copy.y - pad;
    double x = u, y = v;
    switch (quarterTurns) {
    case 1:
        x = reducedWidth - v;
        y = u;
        break;
    case 2:
        x = reducedWidth - u;
        y = reducedHeight - v;
        break;
    case 3:
        x = v;
        y = reducedHeight - u;
        break;
    default:
        break;
    }
    return {x * factor, y * factor};
}

GreyCopy::Point GreyCopy::FromPicture(Point picture) const {
    const double x = picture.x / factor, y = picture.y / factor;
    double u = x, v = y;
    switch (quarterTurns) {
    case 1:
        u = y;
        v = reducedWidth - x;
        break;
    case 2:
        u = reducedWidth - x;
        v = reducedHeight - y;
        break;
    case 3:
        u = reducedHeight - y;
        v = x;
        break;
    default:
        break;
    }
    return {u + pad, v + pad};
}
