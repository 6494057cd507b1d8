#include "eyes/iris_candidates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "eyes/eye_pair_tuning.h"
#include "eyes/parallel_work.h"

namespace {

// The nearest whole number, halves away from zero, as std::lround gives it, without a library call: the
// search rounds every edge of hundreds of thousands of boxes, and the call alone was a fiftieth of the
// pair search's time on a camera's picture.
int Rounded(double value) {
    const long long whole = static_cast<long long>(value);
    const double rest = value - static_cast<double>(whole);
    return static_cast<int>(rest >= 0.5 ? whole + 1 : rest <= -0.5 ? whole - 1 : whole);
}

// Sums of the copy over boxes, by a table of sums from the top left of a window of it: boxes reaching
// past the copy are refused, and the window holds every other box the search asks about.
class BoxSums {
public:
    BoxSums(const GreyCopy& copy, int windowLeft, int windowTop, int windowRight, int windowBottom)
        : copyWidth(copy.Width()), copyHeight(copy.Height()), left(std::max(0, windowLeft)),
          top(std::max(0, windowTop)), width(std::min(copy.Width(), windowRight) - left + 1),
          height(std::min(copy.Height(), windowBottom) - top + 1) {
        sums.assign(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height), 0);
        for (int y = 0; y + 1 < height; ++y) {
            std::uint64_t row = 0;
            for (int x = 0; x + 1 < width; ++x) {
                row += copy.At(left + x, top + y);
                sums[Index(x + 1, y + 1)] = sums[Index(x + 1, y)] + row;
            }
        }
    }
    // The mean over the pixels whose centres lie in [left, right) x [top, bottom); -1 when the box is not
    // wholly inside the copy or holds no pixel.
    double Mean(double boxLeft, double boxTop, double boxRight, double boxBottom) const {
        const int x0 = Rounded(boxLeft), x1 = Rounded(boxRight);
        const int y0 = Rounded(boxTop), y1 = Rounded(boxBottom);
        if (x0 < 0 || y0 < 0 || x1 > copyWidth || y1 > copyHeight || x1 <= x0 || y1 <= y0)
            return -1.0;
        const int u0 = std::clamp(x0 - left, 0, width - 1), u1 = std::clamp(x1 - left, 0, width - 1);
        const int v0 = std::clamp(y0 - top, 0, height - 1), v1 = std::clamp(y1 - top, 0, height - 1);
        const std::uint64_t sum = sums[Index(u1, v1)] - sums[Index(u0, v1)] - sums[Index(u1, v0)] + sums[Index(u0, v0)];
        return static_cast<double>(sum) / (static_cast<double>(x1 - x0) * (y1 - y0));
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
    int copyWidth;
    int copyHeight;
    int left;
    int top;
    int width;
    int height;
    std::vector<std::uint64_t> sums;
};

double WhiteStepOf(const BoxSums& sums, double x, double y, double radius) {
    const double half = WhiteHalfHeight * radius;
    const double iris = sums.Mean(x - IrisSideOuter * radius, y - half, x + IrisSideOuter * radius, y + half);
    const double left = sums.Mean(x - WhiteOuter * radius, y - half, x - WhiteInner * radius, y + half);
    const double right = sums.Mean(x + WhiteInner * radius, y - half, x + WhiteOuter * radius, y + half);
    if (iris < 0.0 || left < 0.0 || right < 0.0)
        return -255.0;
    // Ranked by both sides together, so that one side in shade does not pull the disc off the iris's
    // centre; the darker side must still show the white.
    if (std::min(left, right) - iris < MinCandidateStep)
        return -255.0;
    return 0.5 * (left + right) - iris;
}

} // namespace

double WhiteStep(const GreyCopy& copy, double x, double y, double radius, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The mean over a band from along to alongEnd radii on the disc's horizontal, across from across
    // minus to plus half a band's height, sampled every half pixel.
    const auto mean = [&](double along, double alongEnd, double across) {
        double sum = 0.0;
        int count = 0;
        const double step = 0.5 / radius;
        for (double t = along; t <= alongEnd; t += step)
            for (double u = across - WhiteBandHalf; u <= across + WhiteBandHalf; u += step) {
                const int px = static_cast<int>(std::floor(x + radius * (t * c - u * s)));
                const int py = static_cast<int>(std::floor(y + radius * (t * s + u * c)));
                if (px < 0 || py < 0 || px >= copy.Width() || py >= copy.Height())
                    return -1.0;
                sum += copy.At(px, py);
                ++count;
            }
        return count ? sum / count : -1.0;
    };
    // Where the white shows beside the iris depends on the lids' curves and the face's roll: the
    // brightest of a few bands on each side.
    const auto white = [&](double along, double alongEnd) {
        double brightest = -1.0;
        for (double across : {-WhiteBandShift, 0.0, WhiteBandShift}) {
            const double level = mean(along, alongEnd, across);
            if (level < 0.0)
                return -1.0;
            brightest = std::max(brightest, level);
        }
        return brightest;
    };
    const double iris = mean(-IrisSideOuter, IrisSideOuter, 0.0);
    const double left = white(-WhiteOuter, -WhiteInner), right = white(WhiteInner, WhiteOuter);
    if (iris < 0.0 || left < 0.0 || right < 0.0)
        return -255.0;
    return std::min(left, right) - iris;
}

std::vector<IrisCandidate> FindIrisCandidates(const GreyCopy& copy, const CandidateArea& area, int count) {
    std::vector<IrisCandidate> found;
    const int x0 = std::max(0, static_cast<int>(std::floor(area.left)));
    const int x1 = std::min(copy.Width() - 1, static_cast<int>(std::ceil(area.right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.top)));
    const int y1 = std::min(copy.Height() - 1, static_cast<int>(std::ceil(area.bottom)));
    if (x1 < x0 || y1 < y0)
        return found;
    // A face's eye area is a small part of the copy: the sums are taken over it and as far around it as
    // the largest disc's sides reach.
    const int margin = static_cast<int>(std::ceil(WhiteOuter * area.radiusHigh)) + 2;
    const BoxSums sums(copy, x0 - margin, y0 - margin, x1 + margin, y1 + margin);
    std::vector<double> radii;
    for (double radius = area.radiusLow; radius <= area.radiusHigh * (1.0 + 1e-9); radius *= CandidateRadiusRatio)
        radii.push_back(radius);
    // Each radius on its own, on all cores; the peaks are then taken in the order of the radii.
    std::vector<std::vector<IrisCandidate>> peaks(radii.size());
    ForEachTogether(static_cast<int>(radii.size()), [&](int index) {
        const double radius = radii[static_cast<std::size_t>(index)];
        // A larger disc is looked for on a coarser grid: its step falls off over a share of its radius.
        const int step = std::max(1, static_cast<int>(radius / CandidateIrisPixels));
        const int columns = (x1 - x0) / step + 1, rows = (y1 - y0) / step + 1;
        std::vector<double> steps(static_cast<std::size_t>(columns) * rows);
        const auto at = [&](int column, int row) { return steps[static_cast<std::size_t>(row) * columns + column]; };
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                steps[static_cast<std::size_t>(row) * columns + column] =
                    WhiteStepOf(sums, x0 + column * step + 0.5, y0 + row * step + 0.5, radius);
        // Peaks of their neighbourhood only: a disc's step falls off around its centre.
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                const double here = at(column, row);
                if (here < MinCandidateStep)
                    continue;
                bool peak = true;
                for (int dy = -1; dy <= 1 && peak; ++dy)
                    for (int dx = -1; dx <= 1 && peak; ++dx) {
                        const int c = column + dx, r = row + dy;
                        if ((dx || dy) && c >= 0 && c < columns && r >= 0 && r < rows && at(c, r) > here)
                            peak = false;
                    }
                if (peak)
                    peaks[static_cast<std::size_t>(index)].push_back(
                        {x0 + column * step + 0.5, y0 + row * step + 0.5, radius, here});
            }
    });
    for (const std::vector<IrisCandidate>& atRadius : peaks)
        found.insert(found.end(), atRadius.begin(), atRadius.end());
    std::stable_sort(found.begin(), found.end(),
                     [](const IrisCandidate& a, const IrisCandidate& b) { return a.whiteStep > b.whiteStep; });
    std::vector<IrisCandidate> distinct;
    for (const IrisCandidate& candidate : found) {
        if (static_cast<int>(distinct.size()) >= count)
            break;
        const bool apart = std::all_of(distinct.begin(), distinct.end(), [&](const IrisCandidate& kept) {
            return std::hypot(candidate.x - kept.x, candidate.y - kept.y) >= std::max(candidate.radius, kept.radius);
        });
        if (apart)
            distinct.push_back(candidate);
    }
    return distinct;
}
