#include "eyes/coarse_iris.h"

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

} // namespace

Circle FindCoarseIris(const SearchImage& image, const CoarseSearch& search) {
    const std::vector<Ray> rays = RaysAround(CoarseSideAngleDegrees, CoarseAngleStepDegrees, search.faceTurned);
    const double step = std::max(1.0, CoarseGridStep * search.expected);
    const double radiusStep = std::max(0.5, CoarseRadiusStep * search.expected);
    const int reach = static_cast<int>(search.maxDistance / step);
    Circle best{search.x, search.y, search.expected};
    double bestContrast = -1e9;
    for (int j = -reach; j <= reach; ++j) {
        for (int i = -reach; i <= reach; ++i) {
            if (std::hypot(i, j) * step > search.maxDistance)
                continue;
            const double x = search.x + i * step, y = search.y + j * step;
            for (double radius = search.radiusLow; radius <= search.radiusHigh; radius += radiusStep) {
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
