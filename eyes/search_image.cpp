#include "eyes/search_image.h"

#include <algorithm>
#include <cmath>

#include "eyes/eye_tuning.h"

namespace {

// Room around the reach for the smoothing's kernel and the interpolation between pixels.
constexpr int KernelRadius = 3;
constexpr int SampleMargin = KernelRadius + 2;

// Brightness as the eye and the JPEG encoder weigh the colours.
constexpr float LumaRed = 0.299f;
constexpr float LumaGreen = 0.587f;
constexpr float LumaBlue = 0.114f;

} // namespace

bool SearchImage::Take(const BgrRows& picture, double centreX, double centreY, double reach, int reduction,
                       int saturationGuard, Channels channels) {
    factor = reduction;
    const int half = static_cast<int>(std::ceil(reach / factor)) + SampleMargin + saturationGuard;
    width = height = 2 * half + 1;
    originX = static_cast<int>(std::floor(centreX)) - half * factor;
    originY = static_cast<int>(std::floor(centreY)) - half * factor;
    if (originX < 0 || originY < 0 || originX + width * factor > picture.width ||
        originY + height * factor > picture.height)
        return false;

    const std::size_t count = static_cast<std::size_t>(width) * height;
    const bool withLuma = channels == Channels::LumaAndRed;
    luma.resize(withLuma ? count : 0);
    red.resize(count);
    saturated.assign(count, 0);
    const float area = static_cast<float>(factor * factor);
    std::vector<float> lumaSums(static_cast<std::size_t>(width));
    std::vector<float> redSums(static_cast<std::size_t>(width));
    for (int row = 0; row < height; ++row) {
        std::fill(lumaSums.begin(), lumaSums.end(), 0.0f);
        std::fill(redSums.begin(), redSums.end(), 0.0f);
        std::uint8_t* clipped = &saturated[static_cast<std::size_t>(row) * width];
        for (int line = 0; line < factor; ++line) {
            const std::uint8_t* pixel = picture.bytes + (originY + row * factor + line) * picture.stride + originX * 3;
            for (int column = 0; column < width; ++column) {
                float lumaSum = 0.0f;
                float redSum = 0.0f;
                for (int i = 0; i < factor; ++i, pixel += 3) {
                    lumaSum += LumaBlue * pixel[0] + LumaGreen * pixel[1] + LumaRed * pixel[2];
                    redSum += pixel[2];
                    if (pixel[0] >= SaturatedLevel && pixel[1] >= SaturatedLevel && pixel[2] >= SaturatedLevel)
                        clipped[column] = 1;
                }
                lumaSums[static_cast<std::size_t>(column)] += lumaSum;
                redSums[static_cast<std::size_t>(column)] += redSum;
            }
        }
        for (int column = 0; column < width; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * width + column;
            if (withLuma)
                luma[at] = lumaSums[static_cast<std::size_t>(column)] / area;
            red[at] = redSums[static_cast<std::size_t>(column)] / area;
        }
    }
    if (withLuma)
        Smooth(luma);
    Smooth(red);
    GuardSaturated(saturationGuard);
    return true;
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
    pass.resize(channel.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int i = -KernelRadius; i <= KernelRadius; ++i)
                sum += kernel[i + KernelRadius] *
                       channel[static_cast<std::size_t>(y) * width + std::clamp(x + i, 0, width - 1)];
            pass[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int i = -KernelRadius; i <= KernelRadius; ++i)
                sum += kernel[i + KernelRadius] *
                       pass[static_cast<std::size_t>(std::clamp(y + i, 0, height - 1)) * width + x];
            channel[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }
}

void SearchImage::GuardSaturated(int guard) {
    // A square grown by guard pixels: along the rows, then along the columns.
    std::vector<std::uint8_t> grown(saturated.size(), 0);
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

double SearchImage::Sample(const std::vector<float>& channel, double x, double y) const {
    const double fx = std::clamp(x - 0.5, 0.0, width - 1.001);
    const double fy = std::clamp(y - 0.5, 0.0, height - 1.001);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = fx - ix;
    const double ty = fy - iy;
    const float* top = &channel[static_cast<std::size_t>(iy) * width + ix];
    const float* bottom = top + width;
    return (1 - ty) * ((1 - tx) * top[0] + tx * top[1]) + ty * ((1 - tx) * bottom[0] + tx * bottom[1]);
}

bool SearchImage::Saturated(double x, double y) const {
    const int ix = std::clamp(static_cast<int>(std::floor(x)), 0, width - 1);
    const int iy = std::clamp(static_cast<int>(std::floor(y)), 0, height - 1);
    return saturated[static_cast<std::size_t>(iy) * width + ix] != 0;
}
