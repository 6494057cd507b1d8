#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "eyes/eye_finder.h"

// The part of the picture around a click that the eye finder looks at, reduced by a whole factor so
// that an iris is about the same number of pixels at any picture size, and smoothed.
//
// Working coordinates are continuous like the picture's: working pixel i spans i to i + 1, which is
// picture pixels originX + factor * i to originX + factor * (i + 1).
class SearchImage {
public:
    // The iris's outline is looked for in brightness, the pupil's in red alone; a reduced picture whose
    // pupil is looked for in a finer one needs no red.
    enum class Channels { Luma, LumaAndRed, Red };

    // Takes the square that holds the disc of reach picture pixels around (centreX, centreY), reduced
    // by factor on a grid of the picture's own (so that clicks near one another see the same working
    // pixels), with clipped pixels and bright spots narrower than twice spotHalf working pixels (a
    // catchlight, a streak) marked saturationGuard working pixels around. False when that square does
    // not lie wholly inside the picture.
    bool Take(const BgrRows& picture, double centreX, double centreY, double reach, int factor, int saturationGuard,
              int spotHalf, Channels channels);

    // Whether Take would find that square inside the picture.
    static bool Fits(const BgrRows& picture, double centreX, double centreY, double reach, int factor,
                     int saturationGuard);

    // Marks what other, a reduction of the same picture, marks as spots and clipped.
    void MarkSpotsOf(const SearchImage& other);

    int Factor() const { return factor; }
    bool HasLuma() const { return !luma.empty(); }
    double ToPictureX(double workingX) const { return originX + factor * workingX; }
    double ToPictureY(double workingY) const { return originY + factor * workingY; }
    double ToWorkingX(double pictureX) const { return (pictureX - originX) / factor; }
    double ToWorkingY(double pictureY) const { return (pictureY - originY) / factor; }

    // Brightness (luma, 0 to 255) and the red channel, smoothed, between pixel centres; each only when
    // taken.
    double Luma(double x, double y) const { return Sample(luma, x, y); }
    double Red(double x, double y) const { return Sample(red, x, y); }
    // Whether the point lies on or near clipped pixels or a bright spot.
    bool Saturated(double x, double y) const;
    // How far from (x, y) the image reaches in every direction, room for sampling left.
    double ReachFrom(double x, double y) const;

private:
    // Inline: the rays, fits and rings of one search sample it a few hundred thousand times.
    double Sample(const std::vector<float>& channel, double x, double y) const {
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
    void Smooth(std::vector<float>& channel);
    void GuardSaturated(int guard);
    // The bright spots of channel narrower than twice half, marked in spots.
    void FindSpots(const std::vector<float>& channel, int half);

    int width = 0;
    int height = 0;
    int factor = 1;
    int originX = 0;
    int originY = 0;
    std::vector<float> luma;
    std::vector<float> red;
    std::vector<std::uint8_t> saturated;
    // The smoothing's half-way rows, kept for the next channel; and the other working buffers, kept
    // with the image so that an image taken again reuses them.
    std::vector<float> pass;
    std::vector<std::uint8_t> spots;
    std::vector<std::uint8_t> grown;
    std::vector<float> opened[2];
    std::vector<float> run;
    std::vector<float> prefix;
    std::vector<float> suffix;
};
