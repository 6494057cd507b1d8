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

// The circle of most contrast among those centred on a grid of step within maxDistance of (x, y), of
// radii from radiusLow to radiusHigh by radiusStep.
struct Grid {
    double x, y, maxDistance, step;
    double radiusLow, radiusHigh, radiusStep;
};

Circle BestOnGrid(const SearchImage& image, const std::vector<Ray>& rays, const Grid& grid) {
    const int reach = static_cast<int>(grid.maxDistance / grid.step);
    Circle best{grid.x, grid.y, grid.radiusLow};
    double bestContrast = -1e9;
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            if (std::sqrt(i * i + j * j) * grid.step > grid.maxDistance)
                continue;
            const double x = grid.x + i * grid.step, y = grid.y + j * grid.step;
            for (double radius = grid.radiusLow; radius <= grid.radiusHigh; radius += grid.radiusStep) {
                const double contrast = SideContrast(image, rays, x, y, radius);
                if (contrast > bestContrast) {
                    bestContrast = contrast;
                    best = {x, y, radius};
                }
            }
        }
    }
    return best;
}

} // namespace

Circle FindCoarseIris(const SearchImage& image, const CoarseSearch& search) {
    const std::vector<Ray> rays = RaysAround(CoarseSideAngleDegrees, CoarseAngleStepDegrees, search.faceTurned);
    const double step = std::max(1.0, CoarseGridStep * search.expected);
    const double radiusStep = std::max(0.5, CoarseRadiusStep * search.expected);
    // A grid of twice the steps first, then the fine one around its best: the contrast of a circle changes
    // smoothly over a step, and a quarter of the work is left.
    const Circle rough = BestOnGrid(
        image, rays,
        {search.x, search.y, search.maxDistance, 2.0 * step, search.radiusLow, search.radiusHigh, 2.0 * radiusStep});
    return BestOnGrid(image, rays,
                      {rough.x, rough.y, 2.0 * step, step, std::max(search.radiusLow, rough.radius - 2.0 * radiusStep),
                       std::min(search.radiusHigh, rough.radius + 2.0 * radiusStep), radiusStep});
}
