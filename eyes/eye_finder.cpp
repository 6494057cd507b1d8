#include "eyes/eye_finder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "eyes/circle_fit.h"
#include "eyes/coarse_iris.h"
#include "eyes/edge_rays.h"
#include "eyes/eye_tuning.h"
#include "eyes/search_image.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A circle and how well it rests on its points, in working pixels.
struct FoundCircle {
    Circle circle;
    CircleSupport support;
};

// The mean red level of the ring between radii low and high around (x, y), clipped pixels left out; the
// middle of a disc when low is 0.
double RingRed(const SearchImage& image, double x, double y, double low, double high) {
    constexpr int Radii = 4;
    constexpr int Angles = 24;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < Radii; ++i) {
        const double radius = low + (high - low) * (i + 0.5) / Radii;
        for (int j = 0; j < Angles; ++j) {
            const double angle = 2.0 * Pi * (j + 0.5 * (i % 2)) / Angles;
            const double px = x + radius * std::cos(angle), py = y + radius * std::sin(angle);
            if (image.Saturated(px, py))
                continue;
            sum += image.Red(px, py);
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

// The median red level of the iris's sides, between the pupil and the darker rim, where no lid reaches.
double IrisSideLevel(const SearchImage& image, const Circle& iris, bool faceTurned) {
    std::vector<double> levels;
    for (const Ray& ray : RaysAround(CoarseSideAngleDegrees, RayStepDegrees, faceTurned)) {
        for (double share = IrisRingLow; share <= IrisRingHigh; share += 0.05) {
            const double x = iris.x + share * iris.radius * ray.dx, y = iris.y + share * iris.radius * ray.dy;
            if (!image.Saturated(x, y))
                levels.push_back(image.Red(x, y));
        }
    }
    if (levels.empty())
        return 255.0;
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// Edges from search, a consensus circle within limits, refined; then the edges again from that circle,
// looking only band of its radius either side of it, and the circle refined on them.
bool FitOutline(const SearchImage& image, RaySearch search, const std::vector<Ray>& rays, const CircleLimits& limits,
                double band, double tolerance, FoundCircle& found) {
    const std::vector<EdgePoint> first = FindEdges(image, search, rays);
    Circle circle;
    if (!ConsensusCircle(first, limits, tolerance, circle))
        return false;
    circle = RefineCircle(first, circle);
    search.x = circle.x;
    search.y = circle.y;
    search.radiusLow = circle.radius * (1.0 - band);
    search.radiusHigh = circle.radius * (1.0 + band);
    const std::vector<EdgePoint> second = FindEdges(image, search, rays);
    if (second.size() < 3)
        return false;
    found.circle = RefineCircle(second, circle);
    found.support = SupportOf(second, found.circle, tolerance);
    return true;
}

struct Search {
    const SearchImage& image;
    // The click, the expected iris radius and the reach, in working pixels.
    double x;
    double y;
    double expected;
    double reach;
    bool measured;
    bool faceTurned;
};

EyeRefusal FindIris(const Search& search, FoundCircle& iris) {
    const double low = search.expected * (search.measured ? MeasuredSearchLow : EstimateSearchLow);
    const double high = search.expected * (search.measured ? MeasuredSearchHigh : EstimateSearchHigh);
    CoarseSearch coarse;
    coarse.x = search.x;
    coarse.y = search.y;
    coarse.radiusLow = low;
    coarse.radiusHigh = high;
    coarse.maxDistance = MaxClickDistance * search.expected;
    coarse.expected = search.expected;
    coarse.faceTurned = search.faceTurned;
    const Circle start = FindCoarseIris(search.image, coarse);

    const std::vector<Ray> rays = RaysAround(LimbusSideAngleDegrees, RayStepDegrees, search.faceTurned);
    RaySearch rayStart;
    rayStart.x = start.x;
    rayStart.y = start.y;
    rayStart.radiusLow = start.radius * (1.0 - CoarseRayBand);
    rayStart.radiusHigh = start.radius * (1.0 + CoarseRayBand);
    rayStart.reachX = search.x;
    rayStart.reachY = search.y;
    rayStart.reach = search.reach;
    rayStart.minStep = MinLimbusStep;
    rayStart.channel = EdgeChannel::Luma;
    CircleLimits limits;
    limits.radiusLow = low;
    limits.radiusHigh = high;
    limits.nearX = search.x;
    limits.nearY = search.y;
    limits.maxCentreDistance = MaxClickDistance * high;
    const double tolerance = std::max(InlierPixels, InlierFraction * search.expected);
    if (!FitOutline(search.image, rayStart, rays, limits, FittedRayBand, tolerance, iris))
        return EyeRefusal::TooFewEdges;

    const double raysPerSide = rays.size() / 2.0;
    if (std::min(iris.support.points[0], iris.support.points[1]) < MinLimbusSideShare * raysPerSide)
        return EyeRefusal::TooFewEdges;
    const double radius = iris.circle.radius;
    if (iris.support.Total() < MinLimbusShare * rays.size() ||
        iris.support.residual > std::max(ResidualFloor, MaxLimbusResidual * radius))
        return EyeRefusal::PoorFit;
    if (search.measured && std::fabs(radius / search.expected - 1.0) > MeasuredRadiusTolerance)
        return EyeRefusal::DisagreesWithOtherEye;
    if (radius < EstimateRadiusLow * search.expected || radius > EstimateRadiusHigh * search.expected)
        return EyeRefusal::UnexpectedRadius;
    if (std::hypot(iris.circle.x - search.x, iris.circle.y - search.y) > MaxClickDistance * radius)
        return EyeRefusal::FarFromClick;
    return EyeRefusal::None;
}

// The pupil inside the iris, when its own edge is found with confidence. It is looked for in red light,
// where it stands out from any iris: melanin, which makes an iris brown, reflects red the most, while
// the pupil stays dark.
bool FindPupil(const SearchImage& image, const Circle& iris, bool faceTurned, FoundCircle& pupil) {
    const std::vector<Ray> rays = RaysAround(90.0, RayStepDegrees, faceTurned);
    RaySearch rayStart;
    rayStart.x = iris.x;
    rayStart.y = iris.y;
    rayStart.radiusLow = PupilRayStart * iris.radius;
    rayStart.radiusHigh = PupilRadiusHigh * iris.radius;
    rayStart.reachX = iris.x;
    rayStart.reachY = iris.y;
    rayStart.reach = IrisRingHigh * iris.radius + EdgeStepReach;
    rayStart.minStep = MinPupilStep;
    rayStart.maxOutside = (1.0 + IrisFibreVariation) * IrisSideLevel(image, iris, faceTurned) + MinPupilStep;
    rayStart.channel = EdgeChannel::Red;
    CircleLimits limits;
    limits.radiusLow = PupilRadiusLow * iris.radius;
    limits.radiusHigh = PupilRadiusHigh * iris.radius;
    limits.nearX = iris.x;
    limits.nearY = iris.y;
    limits.maxCentreDistance = MaxPupilDecentring * iris.radius;
    if (!FitOutline(image, rayStart, rays, limits, PupilRayBand, InlierPixels, pupil))
        return false;

    const Circle& circle = pupil.circle;
    const double share = static_cast<double>(rays.size());
    if (pupil.support.Total() < MinPupilShare * share ||
        std::min(pupil.support.points[0], pupil.support.points[1]) < MinPupilSideShare * share ||
        pupil.support.residual > std::max(ResidualFloor, MaxPupilResidual * circle.radius))
        return false;
    const double inside = RingRed(image, circle.x, circle.y, 0.0, PupilInside * circle.radius);
    const double ring = RingRed(image, circle.x, circle.y, PupilRingLow * circle.radius,
                                std::min(PupilRingHigh * circle.radius, IrisRingHigh * iris.radius));
    return ring - inside >= MinPupilStep;
}

// A pupil brighter than its iris: a "red-eye" or a reflection.
bool BrightMiddle(const SearchImage& image, const Circle& iris) {
    const double middle = RingRed(image, iris.x, iris.y, 0.0, PupilMiddle * iris.radius);
    const double ring = RingRed(image, iris.x, iris.y, IrisRingLow * iris.radius, IrisRingHigh * iris.radius);
    return middle > ring + BrightPupilMargin;
}

} // namespace

double EstimatedIrisRadius(int width, int height) {
    return 0.5 * IrisDiameterMillimetres / FaceSpanMillimetres * std::max(width, height);
}

EyeFinding FindEye(const BgrRows& picture, const EyeSearch& search) {
    EyeFinding finding;
    if (!(search.irisRadius > 0.0)) {
        finding.refusal = EyeRefusal::UnexpectedRadius;
        return finding;
    }
    const int factor = std::max(1, static_cast<int>(search.irisRadius / WorkingIrisRadius));
    const double expected = search.irisRadius / factor;
    const int guard = static_cast<int>(std::ceil(SaturationGuard * expected)) + 1;
    SearchImage image;
    if (!image.Take(picture, search.x, search.y, SearchReach * search.irisRadius, factor, guard,
                    SearchImage::Channels::LumaAndRed)) {
        finding.refusal = EyeRefusal::OutsidePicture;
        return finding;
    }
    const Search within{image,
                        image.ToWorkingX(search.x),
                        image.ToWorkingY(search.y),
                        expected,
                        SearchReach * expected,
                        search.irisRadiusMeasured,
                        search.quarterTurns % 2 != 0};

    FoundCircle iris;
    finding.refusal = FindIris(within, iris);
    if (finding.refusal != EyeRefusal::None)
        return finding;
    finding.irisX = image.ToPictureX(iris.circle.x);
    finding.irisY = image.ToPictureY(iris.circle.y);
    finding.irisRadius = iris.circle.radius * factor;

    // The pupil is looked for in the picture's own pixels: in the reduced picture its rim would blur
    // into a few pixels and its centre be off by a fraction of the reduction.
    SearchImage full;
    const SearchImage* pupilImage = &image;
    Circle irisThere = iris.circle;
    const int fullGuard = static_cast<int>(std::ceil(SaturationGuard * finding.irisRadius)) + 1;
    if (factor > 1 &&
        full.Take(picture, finding.irisX, finding.irisY, IrisRingHigh * finding.irisRadius + EdgeStepReach, 1,
                  fullGuard, SearchImage::Channels::Red)) {
        pupilImage = &full;
        irisThere = {full.ToWorkingX(finding.irisX), full.ToWorkingY(finding.irisY), finding.irisRadius};
    }
    FoundCircle pupil;
    const bool pupilFound = FindPupil(*pupilImage, irisThere, within.faceTurned, pupil);
    if (!pupilFound && BrightMiddle(*pupilImage, irisThere)) {
        finding.refusal = EyeRefusal::WrongPolarity;
        return finding;
    }
    if (pupilFound) {
        finding.circle = EyeCircle::Pupil;
        finding.x = pupilImage->ToPictureX(pupil.circle.x);
        finding.y = pupilImage->ToPictureY(pupil.circle.y);
        finding.radius = pupil.circle.radius * pupilImage->Factor();
        finding.edgePoints = pupil.support.Total();
        finding.residual = pupil.support.residual * pupilImage->Factor();
    } else {
        finding.circle = EyeCircle::Iris;
        finding.x = finding.irisX;
        finding.y = finding.irisY;
        finding.radius = finding.irisRadius;
        finding.edgePoints = iris.support.Total();
        finding.residual = iris.support.residual * factor;
    }
    if (std::hypot(finding.x - search.x, finding.y - search.y) > MaxClickDistance * finding.irisRadius) {
        finding = EyeFinding{};
        finding.refusal = EyeRefusal::FarFromClick;
    }
    return finding;
}
