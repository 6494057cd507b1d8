#include "eyes/edge_rays.h"

#include <algorithm>
#include <cmath>

#include "eyes/eye_tuning.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// How far along the ray from (x, y) in direction (dx, dy) the disc of reach around (cx, cy) ends.
double ReachAlong(double x, double y, double dx, double dy, double cx, double cy, double reach) {
    const double ox = x - cx, oy = y - cy;
    const double along = ox * dx + oy * dy;
    const double inside = along * along - (ox * ox + oy * oy) + reach * reach;
    return inside <= 0.0 ? 0.0 : -along + std::sqrt(inside);
}

} // namespace

std::vector<Ray> RaysAround(double spreadDegrees, double stepDegrees, bool faceTurned) {
    std::vector<Ray> rays;
    const int steps = static_cast<int>(std::lround(360.0 / stepDegrees));
    rays.reserve(static_cast<std::size_t>(std::max(0, steps)));
    for (int i = 0; i < steps; ++i) {
        // Angles from the face's horizontal, towards one side (-90 to 90) and the other.
        const double degrees = -180.0 + i * stepDegrees;
        const double fromHorizontal = std::min(std::fabs(degrees), 180.0 - std::fabs(degrees));
        if (fromHorizontal > spreadDegrees + 1e-9)
            continue;
        const double along = std::cos(degrees * Pi / 180.0), across = std::sin(degrees * Pi / 180.0);
        Ray ray;
        ray.dx = faceTurned ? across : along;
        ray.dy = faceTurned ? along : across;
        ray.side = std::fabs(degrees) < 90.0 ? 1 : 0;
        rays.push_back(ray);
    }
    return rays;
}

std::vector<EdgePoint> FindEdges(const SearchImage& image, const RaySearch& search, const std::vector<Ray>& rays) {
    const auto level = [&](double x, double y) {
        return search.channel == EdgeChannel::Red ? image.Red(x, y) : image.Luma(x, y);
    };
    const int stepReach = static_cast<int>(std::lround(EdgeStepReach / RaySampleStep));
    // Each grown once: under Wine threads allocating at once wait on one another.
    std::vector<EdgePoint> points;
    points.reserve(rays.size());
    std::vector<double> profile;
    if (search.radiusHigh > search.radiusLow)
        profile.reserve(static_cast<std::size_t>((search.radiusHigh - search.radiusLow) / RaySampleStep) + 1 +
                        2 * static_cast<std::size_t>(stepReach));
    for (const Ray& ray : rays) {
        const double end = std::min(
            search.radiusHigh,
            ReachAlong(search.x, search.y, ray.dx, ray.dy, search.reachX, search.reachY, search.reach) - EdgeStepReach);
        if (end <= search.radiusLow)
            continue;
        // Samples from stepReach before the range to stepReach beyond it, so that each point in it has
        // its rise measured on both sides.
        const double first = search.radiusLow - stepReach * RaySampleStep;
        const int count = static_cast<int>((end - search.radiusLow) / RaySampleStep) + 1 + 2 * stepReach;
        profile.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double r = first + i * RaySampleStep;
            profile[static_cast<std::size_t>(i)] = level(search.x + r * ray.dx, search.y + r * ray.dy);
        }
        int best = -1;
        double bestSlope = 0.0;
        for (int i = stepReach; i < count - stepReach; ++i) {
            const double slope = profile[static_cast<std::size_t>(i + 1)] - profile[static_cast<std::size_t>(i - 1)];
            if (slope <= bestSlope || profile[static_cast<std::size_t>(i + stepReach)] > search.maxOutside)
                continue;
            const double r = first + i * RaySampleStep;
            if (image.Saturated(search.x + r * ray.dx, search.y + r * ray.dy))
                continue;
            best = i;
            bestSlope = slope;
        }
        if (best < 0 ||
            profile[static_cast<std::size_t>(best + stepReach)] - profile[static_cast<std::size_t>(best - stepReach)] <
                search.minStep)
            continue;
        // The peak of the slope between samples: the vertex of the parabola through the three around it.
        const double before = profile[static_cast<std::size_t>(best)] - profile[static_cast<std::size_t>(best - 2)];
        const double after = profile[static_cast<std::size_t>(best + 2)] - profile[static_cast<std::size_t>(best)];
        const double curvature = before - 2.0 * bestSlope + after;
        const double offset = curvature < 0.0 ? std::clamp(0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
        const double r = first + (best + offset) * RaySampleStep;
        points.push_back({search.x + r * ray.dx, search.y + r * ray.dy, ray.side});
    }
    return points;
}
