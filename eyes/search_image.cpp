#include "eyes/search_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eyes/eye_tuning.h"

namespace {

// Room around the reach for the smoothing's kernel and the interpolation between pixels.
constexpr int KernelRadius = 3;
constexpr int SampleMargin = KernelRadius + 2;

// Brightness as the eye and the JPEG encoder weigh the colours.
constexpr float LumaRed = 0.299f;
constexpr float LumaGreen = 0.587f;
constexpr float LumaBlue = 0.114f;

// From this reduction on, a block's mean is taken from a quarter of its pixels.
constexpr int SparseReduction = 4;

} // namespace

namespace {

// The square's side and top left corner in the picture's pixels.
struct Square {
    int half;
    int originX;
    int originY;
};

Square SquareAround(double centreX, double centreY, double reach, int factor, int saturationGuard) {
    const int half = static_cast<int>(std::ceil(reach / factor)) + SampleMargin + saturationGuard;
    return {half, (static_cast<int>(std::floor(centreX)) / factor - half) * factor,
            (static_cast<int>(std::floor(centreY)) / factor - half) * factor};
}

bool Inside(const BgrRows& picture, const Square& square, int factor) {
    const int side = (2 * square.half + 1) * factor;
    return square.originX >= 0 && square.originY >= 0 && square.originX + side <= picture.width &&
           square.originY + side <= picture.height;
}

// The extreme (op: the darker or the brighter of two) of each run of 2 half + 1 values about each value
// of a line of length values stride apart, the run clipped to the line (as repeating the line's ends
// would give): van Herk's and Gil and Werman's three comparisons a value, whatever half.
template <typename Op>
void RunExtremes(const float* in, float* out, int length, std::size_t stride, int half, float identity, Op op,
                 std::vector<float>& line, std::vector<float>& prefix, std::vector<float>& suffix) {
    const int window = 2 * half + 1;
    const std::size_t padded = static_cast<std::size_t>((length + 2 * half + window - 1) / window * window);
    line.assign(padded, identity);
    for (int i = 0; i < length; ++i)
        line[static_cast<std::size_t>(i + half)] = in[static_cast<std::size_t>(i) * stride];
    prefix.resize(padded);
    suffix.resize(padded);
    for (std::size_t start = 0; start < padded; start += static_cast<std::size_t>(window)) {
        const std::size_t end = start + static_cast<std::size_t>(window) - 1;
        prefix[start] = line[start];
        for (std::size_t j = start + 1; j <= end; ++j)
            prefix[j] = op(prefix[j - 1], line[j]);
        suffix[end] = line[end];
        for (std::size_t j = end; j-- > start;)
            suffix[j] = op(suffix[j + 1], line[j]);
    }
    for (int i = 0; i < length; ++i)
        out[static_cast<std::size_t>(i) * stride] =
            op(suffix[static_cast<std::size_t>(i)], prefix[static_cast<std::size_t>(i + 2 * half)]);
}

} // namespace

bool SearchImage::Fits(const BgrRows& picture, double centreX, double centreY, double reach, int factor,
                       int saturationGuard) {
    return Inside(picture, SquareAround(centreX, centreY, reach, factor, saturationGuard), factor);
}

bool SearchImage::Take(const BgrRows& picture, double centreX, double centreY, double reach, int reduction,
                       int saturationGuard, int spotHalf, Channels channels) {
    factor = reduction;
    const Square square = SquareAround(centreX, centreY, reach, factor, saturationGuard);
    if (!Inside(picture, square, factor))
        return false;
    width = height = 2 * square.half + 1;
    originX = square.originX;
    originY = square.originY;

    const std::size_t count = static_cast<std::size_t>(width) * height;
    const bool withLuma = channels != Channels::Red;
    const bool withRed = channels != Channels::Luma;
    luma.resize(withLuma ? count : 0);
    red.resize(withRed ? count : 0);
    saturated.assign(count, 0);
    // Means of each channel over a working pixel's block of picture pixels; a large block is read on
    // every other row and column, which the smoothing after makes up for. A block holding a pixel
    // clipped in every channel is clipped.
    const int step = factor >= SparseReduction ? 2 : 1;
    const int samples = (factor + step - 1) / step;
    const float area = static_cast<float>(samples * samples);
    std::vector<float> sums(static_cast<std::size_t>(width) * 3);
    for (int row = 0; row < height; ++row) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        std::uint8_t* clipped = &saturated[static_cast<std::size_t>(row) * width];
        for (int line = 0; line < factor; line += step) {
            const std::uint8_t* block = picture.bytes + (originY + row * factor + line) * picture.stride + originX * 3;
            float* sum = sums.data();
            // Each block from its own first pixel: an odd factor read every other pixel would otherwise
            // carry its last step past the block's end, and each column would start a pixel farther on, the
            // image squeezed sideways.
            for (int column = 0; column < width; ++column, sum += 3, block += 3 * factor) {
                const std::uint8_t* pixel = block;
                int blue = 0, green = 0, reds = 0;
                std::uint8_t brightest = 0;
                for (int i = 0; i < factor; i += step, pixel += 3 * step) {
                    blue += pixel[0];
                    green += pixel[1];
                    reds += pixel[2];
                    brightest = std::max(brightest, std::min(pixel[0], std::min(pixel[1], pixel[2])));
                }
                sum[0] += static_cast<float>(blue);
                sum[1] += static_cast<float>(green);
                sum[2] += static_cast<float>(reds);
                if (brightest >= SaturatedLevel)
                    clipped[column] = 1;
            }
        }
        const float* sum = sums.data();
        for (int column = 0; column < width; ++column, sum += 3) {
            const std::size_t at = static_cast<std::size_t>(row) * width + column;
            if (withLuma)
                luma[at] = (LumaBlue * sum[0] + LumaGreen * sum[1] + LumaRed * sum[2]) / area;
            if (withRed)
                red[at] = sum[2] / area;
        }
    }
    // Spots are found on the levels as taken, before the smoothing spreads them, and marked after the
    // clipped pixels' guard: what the opening takes away already includes their blurred rim.
    FindSpots(withLuma ? luma : red, spotHalf);
    if (withLuma)
        Smooth(luma);
    if (withRed)
        Smooth(red);
    GuardSaturated(saturationGuard);
    for (std::size_t i = 0; i < spots.size(); ++i)
        saturated[i] = static_cast<std::uint8_t>(saturated[i] | spots[i]);
    return true;
}

void SearchImage::FindSpots(const std::vector<float>& channel, int half) {
    spots.assign(channel.size(), 0);
    if (half < 1)
        return;
    // A grey opening (the darkest level within half, then the brightest such level within half) keeps
    // every bright area broad enough to hold the square, the white of the eye among them; what it takes
    // away is a spot or a streak.
    const auto filter = [&](const std::vector<float>& from, std::vector<float>& to, bool rows, bool darkest) {
        to.resize(from.size());
        const int lines = rows ? height : width, length = rows ? width : height;
        const std::size_t along = rows ? 1 : static_cast<std::size_t>(width);
        const std::size_t across = rows ? static_cast<std::size_t>(width) : 1;
        for (int line = 0; line < lines; ++line) {
            if (darkest)
                RunExtremes(&from[line * across], &to[line * across], length, along, half,
                            std::numeric_limits<float>::max(), [](float a, float b) { return std::min(a, b); },
                            run, prefix, suffix);
            else
                RunExtremes(&from[line * across], &to[line * across], length, along, half,
                            std::numeric_limits<float>::lowest(), [](float a, float b) { return std::max(a, b); },
                            run, prefix, suffix);
        }
    };
    std::vector<float>& a = opened[0];
    std::vector<float>& b = opened[1];
    filter(channel, a, true, true);
    filter(a, b, false, true);
    filter(b, a, true, false);
    filter(a, b, false, false);
    for (std::size_t i = 0; i < channel.size(); ++i)
        if (channel[i] - b[i] >= SpotRise)
            spots[i] = 1;
}

void SearchImage::Smooth(std::vector<float>& channel) {
    float kernel[2 * KernelRadius + 1];
    float total = 0.0f;
    for (int i = -KernelRadius; i <= KernelRadius; ++i) {
        kernel[i + KernelRadius] = static_cast<float>(std::exp(-0.5 * i * i / (SmoothingSigma * SmoothingSigma)));
        total += kernel[i + KernelRadius];
    }
    for (float& weight : kernel)
        weight /= total;
    // Rows, then columns; the border repeats its last pixel, which the margin keeps away from any ray.
    // Away from the border no tap needs its index held inside, and each pixel's sum is taken in the same
    // order as at the border.
    pass.resize(channel.size());
    const auto at = [](int i, int count) { return std::clamp(i, 0, count - 1); };
    for (int y = 0; y < height; ++y) {
        const float* in = &channel[static_cast<std::size_t>(y) * width];
        float* out = &pass[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            if (x >= KernelRadius && x < width - KernelRadius) {
                for (int i = -KernelRadius; i <= KernelRadius; ++i)
                    sum += kernel[i + KernelRadius] * in[x + i];
            } else {
                for (int i = -KernelRadius; i <= KernelRadius; ++i)
                    sum += kernel[i + KernelRadius] * in[at(x + i, width)];
            }
            out[x] = sum;
        }
    }
    const float* rows[2 * KernelRadius + 1];
    for (int y = 0; y < height; ++y) {
        for (int i = -KernelRadius; i <= KernelRadius; ++i)
            rows[i + KernelRadius] = &pass[static_cast<std::size_t>(at(y + i, height)) * width];
        float* out = &channel[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int i = 0; i <= 2 * KernelRadius; ++i)
                sum += kernel[i] * rows[i][x];
            out[x] = sum;
        }
    }
}

void SearchImage::GuardSaturated(int guard) {
    // A square grown by guard pixels: along the rows, then along the columns.
    grown.assign(saturated.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (saturated[static_cast<std::size_t>(y) * width + x])
                for (int i = std::max(0, x - guard); i <= std::min(width - 1, x + guard); ++i)
                    grown[static_cast<std::size_t>(y) * width + i] = 1;
    std::fill(saturated.begin(), saturated.end(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grown[static_cast<std::size_t>(y) * width + x])
                for (int i = std::max(0, y - guard); i <= std::min(height - 1, y + guard); ++i)
                    saturated[static_cast<std::size_t>(i) * width + x] = 1;
}

void SearchImage::MarkSpotsOf(const SearchImage& other) {
    for (int y = 0; y < height; ++y) {
        const double otherY = other.ToWorkingY(ToPictureY(y + 0.5));
        for (int x = 0; x < width; ++x)
            if (other.Saturated(other.ToWorkingX(ToPictureX(x + 0.5)), otherY))
                saturated[static_cast<std::size_t>(y) * width + x] = 1;
    }
}

double SearchImage::ReachFrom(double x, double y) const {
    return std::min(std::min(x, y), std::min(width - x, height - y)) - SampleMargin;
}

bool SearchImage::Saturated(double x, double y) const {
    const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, width - 1);
    const int iy = std::clamp(static_cast<int>(std::floor(y)), 0, height - 1);
    return saturated[static_cast<std::size_t>(iy) * width + ix] != 0;
}
