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
    for (int v = 0; v < height; ++v) {
        // The padding repeats the nearest pixel of the edge.
        const int tv = std::clamp(v - pad, 0, turnedHeight - 1);
        for (int u = 0; u < width; ++u) {
            const int tu = std::clamp(u - pad, 0, turnedWidth - 1);
            int x = tu, y = tv;
            switch (quarterTurns) {
            case 1:
                x = reducedWidth - 1 - tv;
                y = tu;
                break;
            case 2:
                x = reducedWidth - 1 - tu;
                y = reducedHeight - 1 - tv;
                break;
            case 3:
                x = tv;
                y = reducedHeight - 1 - tu;
                break;
            default:
                break;
            }
            pixels[static_cast<std::size_t>(v) * width + u] = upright.At(x, y);
        }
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
