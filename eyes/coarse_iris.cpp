#include "eyes/coarse_iris.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "eyes/edge_rays.h"
#include "eyes/eye_tuning.h"

namespace {

// Each side arc is sampled every this many degrees: a dozen or more points a side.
constexpr double CoarseAngleStepDegrees = 6.0;

// The mean rise in brightness across the circle, outwards, on its sides.
double SideContrast(const SearchImage& image, const std::vector<Ray>& rays, double x, double y, double radius) {
    const double inner = radius * (1.0 - CoarseEdgeWidth);
    const double outer = radius * (1.0 + CoarseEdgeWidth);
    double sum = 0.0;
    for (const Ray& ray : rays)
        sum += image.Luma(x + outer * ray.dx, y + outer * ray.dy) - image.Luma(x + inner * ray.dx, y + inner * ray.dy);
    return sum / static_cast<double>(rays.size());
}

// The circles of most contrast among those centred on a grid of step within maxDistance of (x, y), of
// radii from radiusLow to radiusHigh by radiusStep: the best, then the best of those farther than
// apart from every one taken, up to count.
struct Grid {
    double x, y, maxDistance, step;
    double radiusLow, radiusHigh, radiusStep;
};

struct Scored {
    Circle circle;
    double contrast;
};

std::vector<Circle> BestOnGrid(const SearchImage& image, const std::vector<Ray>& rays, const Grid& grid, int count,
                               double apart) {
    const int reach = static_cast<int>(grid.maxDistance / grid.step);
    std::vector<Scored> scored;
    const int radii = static_cast<int>((grid.radiusHigh - grid.radiusLow) / grid.radiusStep) + 2;
    scored.reserve(static_cast<std::size_t>(2 * reach + 1) * static_cast<std::size_t>(2 * reach + 1) *
                   static_cast<std::size_t>(std::max(1, radii)));
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            if (std::sqrt(i * i + j * j) * grid.step > grid.maxDistance)
                continue;
            const double x = grid.x + i * grid.step, y = grid.y + j * grid.step;
            for (double radius = grid.radiusLow; radius <= grid.radiusHigh; radius += grid.radiusStep)
                scored.push_back({{x, y, radius}, SideContrast(image, rays, x, y, radius)});
        }
    }
    const auto higher = [](const Scored& a, const Scored& b) { return a.contrast > b.contrast; };
    if (count == 1 && !scored.empty())
        return {std::min_element(scored.begin(), scored.end(), higher)->circle};
    std::stable_sort(scored.begin(), scored.end(), higher);
    std::vector<Circle> best;
    for (const Scored& candidate : scored) {
        if (static_cast<int>(best.size()) == count)
            break;
        bool distinct = true;
        for (const Circle& taken : best)
            distinct = distinct && std::hypot(candidate.circle.x - taken.x, candidate.circle.y - taken.y) +
                                               std::fabs(candidate.circle.radius - taken.radius) >
                                       apart;
        if (distinct)
            best.push_back(candidate.circle);
    }
    if (best.empty())
        best.push_back({grid.x, grid.y, grid.radiusLow});
    return best;
}

} // namespace

std::vector<Circle> FindCoarseIrises(const SearchImage& image, const CoarseSearch& search) {
    const std::vector<Ray> rays = RaysAround(CoarseSideAngleDegrees, CoarseAngleStepDegrees, search.faceTurned);
    const double step = std::max(1.0, CoarseGridStep * search.expected);
    const double radiusStep = std::max(0.5, CoarseRadiusStep * search.expected);
    // A grid of twice the steps first, then the fine one around each of its best: the contrast of a
    // circle changes smoothly over a step, and a fraction of the work is left.
    const std::vector<Circle> rough = BestOnGrid(
        image, rays,
        {search.x, search.y, search.maxDistance, 2.0 * step, search.radiusLow, search.radiusHigh, 2.0 * radiusStep},
        search.candidates, CoarseApart * search.expected);
    std::vector<Circle> fine;
    for (const Circle& circle : rough)
        fine.push_back(BestOnGrid(image, rays,
                                  {circle.x, circle.y, 2.0 * step, step,
                                   std::max(search.radiusLow, circle.radius - 2.0 * radiusStep),
                                   std::min(search.radiusHigh, circle.radius + 2.0 * radiusStep), radiusStep},
                                  1, 0.0)
                           .front());
    return fine;
}
