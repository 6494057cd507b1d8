#include "eyes/eye_finder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "eyes/circle_fit.h"
#include "eyes/coarse_iris.h"
#include "eyes/edge_rays.h"
#include "eyes/eye_tuning.h"
#include "eyes/parallel_work.h"
#include "eyes/search_image.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

double MedianOf(std::vector<double>& levels) {
    if (levels.empty())
        return 0.0;
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// A circle and how well it rests on its points, in working pixels.
struct FoundCircle {
    Circle circle;
    CircleSupport support;
};

double Level(const SearchImage& image, EdgeChannel channel, double x, double y) {
    return channel == EdgeChannel::Red ? image.Red(x, y) : image.Luma(x, y);
}

// The median level of the iris's sides, between the pupil and the darker rim, where no lid reaches.
double IrisSideLevel(const SearchImage& image, const Circle& iris, bool faceTurned, EdgeChannel channel) {
    std::vector<double> levels;
    for (const Ray& ray : RaysAround(CoarseSideAngleDegrees, RayStepDegrees, faceTurned)) {
        for (double share = IrisRingLow; share <= IrisRingHigh; share += 0.05) {
            const double x = iris.x + share * iris.radius * ray.dx, y = iris.y + share * iris.radius * ray.dy;
            if (!image.Saturated(x, y))
                levels.push_back(Level(image, channel, x, y));
        }
    }
    if (levels.empty())
        return 255.0;
    std::nth_element(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2), levels.end());
    return levels[levels.size() / 2];
}

// Edges from search, a consensus circle within limits, refined; then the edges again from that circle,
// looking only band of its radius either side of it, and the circle refined on them until it settles.
bool FitOutline(const SearchImage& image, RaySearch search, const std::vector<Ray>& rays, const CircleLimits& limits,
                double band, double tolerance, FoundCircle& found) {
    const std::vector<EdgePoint> first = FindEdges(image, search, rays);
    Circle circle;
    if (!ConsensusCircle(first, limits, tolerance, circle))
        return false;
    circle = RefineCircle(first, circle);
    std::vector<EdgePoint> points;
    for (int round = 0; round < SettleRounds; ++round) {
        search.x = circle.x;
        search.y = circle.y;
        search.radiusLow = circle.radius * (1.0 - band);
        search.radiusHigh = circle.radius * (1.0 + band);
        // From the circle itself, not the click: where the rays end must not depend on where it was.
        search.reachX = circle.x;
        search.reachY = circle.y;
        search.reach = image.ReachFrom(circle.x, circle.y);
        points = FindEdges(image, search, rays);
        if (points.size() < 3)
            return false;
        const Circle next = RefineCircle(points, circle);
        const double moved = std::hypot(next.x - circle.x, next.y - circle.y) + std::fabs(next.radius - circle.radius);
        circle = next;
        if (moved < SettledMove)
            break;
    }
    found.circle = circle;
    found.support = SupportOf(points, found.circle, tolerance);
    return true;
}

// The share of a circle's outline, sampled all round, that is darker just inside than just outside, of
// the samples that no spot covers.
double DarkerOutlineShare(const SearchImage& image, const Circle& circle, EdgeChannel channel) {
    const auto level = [&](double x, double y) { return Level(image, channel, x, y); };
    const double inner = circle.radius * (1.0 - OutlineWidth), outer = circle.radius * (1.0 + OutlineWidth);
    int darker = 0, counted = 0;
    for (double degrees = 0.0; degrees < 360.0; degrees += OutlineStepDegrees) {
        const double dx = std::cos(degrees * Pi / 180.0), dy = std::sin(degrees * Pi / 180.0);
        const double ix = circle.x + inner * dx, iy = circle.y + inner * dy;
        const double ox = circle.x + outer * dx, oy = circle.y + outer * dy;
        if (image.Saturated(ix, iy) || image.Saturated(ox, oy))
            continue;
        ++counted;
        if (level(ox, oy) > level(ix, iy))
            ++darker;
    }
    return counted > 0 ? static_cast<double>(darker) / counted : 0.0;
}

// Whether the circle's two sides step from alike to alike: an iris has its own rim inside and the white
// of the eye outside on both; a circle from the iris's rim on one side to the pupil's on the other has
// the pupil inside one side and the iris outside it. A shadow over one side's white changes only the
// outside.
bool SidesAlike(const SearchImage& image, const Circle& circle, bool faceTurned) {
    std::vector<double> inside[2], outside[2];
    for (const Ray& ray : RaysAround(CoarseSideAngleDegrees, RayStepDegrees, faceTurned)) {
        for (double share = 1.0 - SideBand; share < 1.0 - 0.5 * SideBand; share += 0.02) {
            const double x = circle.x + share * circle.radius * ray.dx, y = circle.y + share * circle.radius * ray.dy;
            if (!image.Saturated(x, y))
                inside[ray.side].push_back(image.Luma(x, y));
        }
        for (double share = 1.0 + 0.5 * SideBand; share < 1.0 + SideBand; share += 0.02) {
            const double x = circle.x + share * circle.radius * ray.dx, y = circle.y + share * circle.radius * ray.dy;
            if (!image.Saturated(x, y))
                outside[ray.side].push_back(image.Luma(x, y));
        }
    }
    for (int side = 0; side < 2; ++side)
        if (inside[side].empty() || outside[side].empty())
            return true;
    const double in0 = MedianOf(inside[0]), in1 = MedianOf(inside[1]);
    const double out0 = MedianOf(outside[0]), out1 = MedianOf(outside[1]);
    const double step = 0.5 * ((out0 - in0) + (out1 - in1));
    return !(std::fabs(in0 - in1) > SideMismatch * step && std::fabs(out0 - out1) > SideMismatch * step);
}

// Where and at what size to look for the iris, in working pixels.
struct Search {
    const SearchImage& image;
    // The click and the reach.
    double x;
    double y;
    double reach;
    // The expected radius, the circles considered and those accepted.
    double expected;
    double searchLow;
    double searchHigh;
    double acceptLow;
    double acceptHigh;
    // How far from the click the centre may lie, in radii of the circle.
    double centreReach;
    // The expected radius was measured on the other eye: an iris not of its size is refused as such.
    bool measured;
    bool faceTurned;
    // The disc looked for is a pupil: iris around it on both sides, whose lights may differ.
    bool pupil;
};

// The iris fitted from one coarse circle along the limbus's rays, and whether it is one.
EyeRefusal FitIris(const Search& search, const std::vector<Ray>& rays, const Circle& start, FoundCircle& iris) {
    const double low = search.expected * search.searchLow;
    const double high = search.expected * search.searchHigh;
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
    limits.maxCentreDistance = search.centreReach * high;
    const double tolerance = std::max(InlierPixels, InlierFraction * search.expected);
    if (!FitOutline(search.image, rayStart, rays, limits, FittedRayBand, tolerance, iris))
        return EyeRefusal::TooFewEdges;

    const double raysPerSide = rays.size() / 2.0;
    if (std::min(iris.support.points[0], iris.support.points[1]) < MinLimbusSideShare * raysPerSide)
        return EyeRefusal::TooFewEdges;
    const double radius = iris.circle.radius;
    if (iris.support.Total() < MinLimbusShare * rays.size() ||
        iris.support.residual > std::max(DiscResidualFloor, MaxLimbusResidual * radius) ||
        DarkerOutlineShare(search.image, iris.circle, EdgeChannel::Luma) < MinDarkerOutline ||
        (!search.pupil && !SidesAlike(search.image, iris.circle, search.faceTurned)))
        return EyeRefusal::PoorFit;
    if (search.measured && std::fabs(radius / search.expected - 1.0) > MeasuredRadiusTolerance)
        return EyeRefusal::DisagreesWithOtherEye;
    if (radius < search.acceptLow * search.expected || radius > search.acceptHigh * search.expected ||
        (!search.pupil && radius * search.image.Factor() < MinIrisPixels))
        return EyeRefusal::UnexpectedRadius;
    if (std::hypot(iris.circle.x - search.x, iris.circle.y - search.y) > search.centreReach * radius)
        return EyeRefusal::FarFromClick;
    return EyeRefusal::None;
}

// Of the irises fitted from the coarse circles, the one its edges support most; the refusal of the
// first when none is an iris.
EyeRefusal FindIris(const Search& search, FoundCircle& iris) {
    CoarseSearch coarse;
    coarse.x = search.x;
    coarse.y = search.y;
    coarse.radiusLow = search.expected * search.searchLow;
    coarse.radiusHigh = search.expected * search.searchHigh;
    coarse.maxDistance = search.centreReach * search.expected;
    coarse.expected = search.expected;
    coarse.faceTurned = search.faceTurned;
    // A wider field holds more places that look like a side of a disc, a narrow one (a search again from
    // its own answer) one.
    coarse.candidates = static_cast<int>(std::ceil(CoarseCandidates * search.centreReach / MaxClickDistance));
    // Every coarse circle is fitted at once, each on a core of its own: the fits are most of a search, and
    // a camera's eye most often holds several coarse circles none of which is clear on its own.
    const std::vector<Circle> starts = FindCoarseIrises(search.image, coarse);
    const std::vector<Ray> rays = RaysAround(LimbusSideAngleDegrees, RayStepDegrees, search.faceTurned);
    std::vector<FoundCircle> fits(starts.size());
    std::vector<EyeRefusal> refusals(starts.size(), EyeRefusal::None);
    ForEachTogether(static_cast<int>(starts.size()), [&](int i) {
        const std::size_t at = static_cast<std::size_t>(i);
        refusals[at] = FitIris(search, rays, starts[at], fits[at]);
    });
    bool found = false;
    for (std::size_t i = 0; i < fits.size(); ++i) {
        if (refusals[i] != EyeRefusal::None)
            continue;
        if (!found || fits[i].support.Total() > iris.support.Total()) {
            iris = fits[i];
            found = true;
        }
        // Most rays on it: no circle through the pupil's rim on one side can rest on more.
        if (iris.support.Total() >= ClearOutlineShare * static_cast<double>(rays.size()))
            break;
    }
    if (found)
        return EyeRefusal::None;
    // No coarse circle at all: no edge that a disc could rest on.
    return refusals.empty() ? EyeRefusal::TooFewEdges : refusals.front();
}

// Whether the disc is darker than the ring of iris around it all round, sector by sector, apart from
// the sectors that spots cover.
bool DarkAllRound(const SearchImage& image, const Circle& pupil, double ringHigh, double step, double lighterShare,
                  EdgeChannel channel) {
    constexpr int Radii = 3;
    constexpr int PerSector = 4;
    int lighter = 0, counted = 0;
    for (int sector = 0; sector < PupilSectors; ++sector) {
        double inside = 0.0, ring = 0.0;
        int insideCount = 0, ringCount = 0;
        for (int i = 0; i < Radii; ++i) {
            for (int j = 0; j < PerSector; ++j) {
                const double angle = 2.0 * Pi * (sector + (j + 0.5) / PerSector) / PupilSectors;
                const double dx = std::cos(angle), dy = std::sin(angle);
                const double in = PupilInside * pupil.radius * (i + 0.5) / Radii;
                const double out = pupil.radius * (PupilRingLow + (ringHigh - PupilRingLow) * (i + 0.5) / Radii);
                if (!image.Saturated(pupil.x + in * dx, pupil.y + in * dy)) {
                    inside += Level(image, channel, pupil.x + in * dx, pupil.y + in * dy);
                    ++insideCount;
                }
                if (!image.Saturated(pupil.x + out * dx, pupil.y + out * dy)) {
                    ring += Level(image, channel, pupil.x + out * dx, pupil.y + out * dy);
                    ++ringCount;
                }
            }
        }
        if (insideCount == 0 || ringCount == 0)
            continue;
        ++counted;
        if (ring / ringCount - inside / insideCount < step)
            ++lighter;
    }
    return counted > 0 && lighter <= lighterShare * counted;
}

// The channel in which the eye's own pupil stands out from its iris the most: red for a brown iris, whose
// melanin reflects red the most while the pupil stays dark; brightness for a grey or blue one, which
// reflects the other colours as much. Only red where brightness was not taken.
EdgeChannel PupilChannel(const SearchImage& image, const Circle& iris, bool faceTurned) {
    if (!image.HasLuma())
        return EdgeChannel::Red;
    const auto contrast = [&](EdgeChannel channel) {
        std::vector<double> middle;
        for (double share = 0.0; share <= PupilMiddle; share += 0.05)
            for (const Ray& ray : RaysAround(90.0, 30.0, faceTurned)) {
                const double x = iris.x + share * iris.radius * ray.dx, y = iris.y + share * iris.radius * ray.dy;
                if (!image.Saturated(x, y))
                    middle.push_back(Level(image, channel, x, y));
            }
        return IrisSideLevel(image, iris, faceTurned, channel) - (middle.empty() ? 0.0 : MedianOf(middle));
    };
    return contrast(EdgeChannel::Luma) > contrast(EdgeChannel::Red) ? EdgeChannel::Luma : EdgeChannel::Red;
}

// The pupil inside the iris, when its own edge is found with confidence, in the channel given.
bool FindPupil(const SearchImage& image, const Circle& iris, bool faceTurned, EdgeChannel channel, FoundCircle& pupil) {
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
    rayStart.maxOutside = (1.0 + IrisFibreVariation) * IrisSideLevel(image, iris, faceTurned, channel) + MinPupilStep;
    rayStart.channel = channel;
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
        pupil.support.residual > std::max(ResidualFloor, MaxPupilResidual * circle.radius) ||
        circle.radius < limits.radiusLow || circle.radius > limits.radiusHigh ||
        std::hypot(circle.x - iris.x, circle.y - iris.y) > limits.maxCentreDistance)
        return false;
    const double ringHigh = std::min(PupilRingHigh, IrisRingHigh * iris.radius / circle.radius);
    return DarkAllRound(image, circle, ringHigh, MinPupilStep, MaxLighterSectors, channel) &&
           DarkerOutlineShare(image, circle, channel) >= MinDarkerOutline;
}

// The red levels of the ring between radii low and high around (x, y), spots left out.
std::vector<double> RingLevels(const SearchImage& image, double x, double y, double low, double high) {
    constexpr int Radii = 5;
    constexpr int Angles = 32;
    std::vector<double> levels;
    for (int i = 0; i < Radii; ++i) {
        const double radius = low + (high - low) * (i + 0.5) / Radii;
        for (int j = 0; j < Angles; ++j) {
            const double angle = 2.0 * Pi * (j + 0.5 * (i % 2)) / Angles;
            const double px = x + radius * std::cos(angle), py = y + radius * std::sin(angle);
            if (!image.Saturated(px, py))
                levels.push_back(image.Red(px, py));
        }
    }
    return levels;
}

// A pupil brighter than its iris: a "red-eye" or a reflection. Medians, so that a catchlight over part
// of the middle that the spots leave unmarked does not make it bright; a bright pupil fills it.
bool BrightMiddle(const SearchImage& image, const Circle& iris) {
    std::vector<double> middle = RingLevels(image, iris.x, iris.y, 0.0, PupilMiddle * iris.radius);
    std::vector<double> ring = RingLevels(image, iris.x, iris.y, IrisRingLow * iris.radius, IrisRingHigh * iris.radius);
    if (middle.empty() || ring.empty())
        return false;
    return MedianOf(middle) > MedianOf(ring) + BrightPupilMargin;
}

// One search at one scale: the iris, then the pupil inside it, in the picture's pixels.
struct ScaleSearch {
    double x = 0.0;
    double y = 0.0;
    double expected = 0.0;
    double searchLow = 0.0;
    double searchHigh = 0.0;
    double acceptLow = 0.0;
    double acceptHigh = 0.0;
    double centreReach = MaxClickDistance;
    bool measured = false;
    int quarterTurns = 0;
    // The disc looked for is a pupil, of an iris of this radius (known from the other eye), or of an
    // iris not found (0).
    bool pupil = false;
    double pupilOf = 0.0;
};

ScaleSearch EstimateScale(const EyeSearch& search, double expected) {
    ScaleSearch scale;
    scale.x = search.x;
    scale.y = search.y;
    scale.expected = expected;
    scale.searchLow = EstimateSearchLow;
    scale.searchHigh = EstimateSearchHigh;
    scale.acceptLow = EstimateRadiusLow;
    scale.acceptHigh = EstimateRadiusHigh;
    scale.quarterTurns = search.quarterTurns;
    return scale;
}

// A search of a radius already known: from another eye, or from this eye's first search.
ScaleSearch KnownScale(double x, double y, double radius, bool measured, int quarterTurns) {
    ScaleSearch scale;
    scale.x = x;
    scale.y = y;
    scale.expected = radius;
    scale.searchLow = MeasuredSearchLow;
    scale.searchHigh = MeasuredSearchHigh;
    scale.acceptLow = 1.0 - MeasuredRadiusTolerance;
    scale.acceptHigh = 1.0 + MeasuredRadiusTolerance;
    scale.measured = measured;
    scale.quarterTurns = quarterTurns;
    return scale;
}

// A crisp pupil looked for directly at one of the scales, where no iris is found at any: the click may
// be as far from it as from the middle of an iris of the usual size around it.
ScaleSearch DirectPupilScale(const EyeSearch& search, double expected) {
    ScaleSearch scale = EstimateScale(search, expected);
    scale.centreReach = MaxClickDistance / PupilSearchShare;
    scale.pupil = true;
    return scale;
}

// The pupil alone, where the other eye gave the iris's radius and this iris's outline is not found: a
// dark disc of a pupil's size with a crisp rim, darker than the iris all round.
ScaleSearch PupilScale(double x, double y, double irisRadius, int quarterTurns) {
    ScaleSearch scale;
    scale.x = x;
    scale.y = y;
    scale.expected = PupilSearchShare * irisRadius;
    scale.searchLow = scale.acceptLow = PupilRadiusLow / PupilSearchShare;
    scale.searchHigh = scale.acceptHigh = PupilRadiusHigh / PupilSearchShare;
    scale.centreReach = MaxClickDistance / PupilSearchShare;
    scale.quarterTurns = quarterTurns;
    scale.pupil = true;
    scale.pupilOf = irisRadius;
    return scale;
}

int SpotHalf(double workingRadius) { return static_cast<int>(std::lround(SpotHalfWidth * workingRadius)); }

// The search image a search at one scale takes: its reduction, the expected radius in it, the guard
// around clipped pixels and the reach in shares of the expected radius.
struct Reduction {
    int factor;
    double expected;
    int guard;
    double reach;
};

Reduction ReductionOf(const ScaleSearch& scale) {
    const int factor = std::max(1, static_cast<int>(scale.expected / WorkingIrisRadius));
    const double expected = scale.expected / factor;
    // The disc's far side lies as far beyond the farthest centre as the search's reach beyond the click;
    // a search close about a known circle needs no more than its largest circle's fitted band.
    const double reach = scale.centreReach >= MaxClickDistance
                             ? SearchReach + scale.centreReach - MaxClickDistance
                             : std::min(SearchReach, scale.centreReach + scale.searchHigh * (1.0 + FittedRayBand));
    return {factor, expected, static_cast<int>(std::ceil(SaturationGuard * expected)) + 1, reach};
}

bool Holds(const BgrRows& picture, const ScaleSearch& scale) {
    const Reduction reduction = ReductionOf(scale);
    return SearchImage::Fits(picture, scale.x, scale.y, reduction.reach * scale.expected, reduction.factor,
                             reduction.guard);
}

// irisPoints: the edge points the iris found rests on. withPupil false: the iris alone, answered as such.
// The search images of one FindEye, kept from one scale to the next so that their buffers are
// allocated once: a large allocation costs as much as a tenth of a search under Wine.
struct SearchImages {
    SearchImage image;
    SearchImage fine;
};

EyeFinding FindAtScale(const BgrRows& picture, SearchImages& images, const ScaleSearch& scale, int& irisPoints,
                       bool withPupil = true) {
    EyeFinding finding;
    const Reduction reduction = ReductionOf(scale);
    const int factor = reduction.factor;
    const double expected = reduction.expected;
    const double reach = reduction.reach;
    SearchImage& image = images.image;
    // A reduced picture's pupil is looked for in a finer one, unless the disc looked for is the pupil.
    const SearchImage::Channels channels =
        factor > 1 && !scale.pupil ? SearchImage::Channels::Luma : SearchImage::Channels::LumaAndRed;
    if (!image.Take(picture, scale.x, scale.y, reach * scale.expected, factor, reduction.guard, SpotHalf(expected),
                    channels)) {
        finding.refusal = EyeRefusal::OutsidePicture;
        return finding;
    }
    const Search within{image,
                        image.ToWorkingX(scale.x),
                        image.ToWorkingY(scale.y),
                        reach * expected,
                        expected,
                        scale.searchLow,
                        scale.searchHigh,
                        scale.acceptLow,
                        scale.acceptHigh,
                        scale.centreReach,
                        scale.measured,
                        scale.quarterTurns % 2 != 0,
                        scale.pupil};

    FoundCircle iris;
    finding.refusal = FindIris(within, iris);
    if (finding.refusal != EyeRefusal::None)
        return finding;
    irisPoints = iris.support.Total();
    if (scale.pupil) {
        const Circle& disc = iris.circle;
        // Without an iris around it, the disc must be a pupil beyond doubt: its rim found nearly all
        // round, and a step up to the iris in every sector that no spot covers.
        const int rays = static_cast<int>(RaysAround(LimbusSideAngleDegrees, RayStepDegrees, false).size());
        if (iris.support.Total() < LonePupilShare * rays || !DarkAllRound(image, disc, PupilRingHigh, MinLimbusStep, 0.0, EdgeChannel::Red) ||
            DarkerOutlineShare(image, disc, EdgeChannel::Red) < MinDarkerOutline) {
            finding.refusal = EyeRefusal::PoorFit;
            return finding;
        }
        finding.circle = EyeCircle::Pupil;
        finding.x = finding.irisX = image.ToPictureX(disc.x);
        finding.y = finding.irisY = image.ToPictureY(disc.y);
        finding.radius = disc.radius * factor;
        finding.irisRadius = scale.pupilOf;
        finding.edgePoints = iris.support.Total();
        finding.residual = iris.support.residual * factor;
        return finding;
    }
    finding.irisX = image.ToPictureX(iris.circle.x);
    finding.irisY = image.ToPictureY(iris.circle.y);
    finding.irisRadius = iris.circle.radius * factor;
    if (!withPupil) {
        finding.circle = EyeCircle::Iris;
        finding.x = finding.irisX;
        finding.y = finding.irisY;
        finding.radius = finding.irisRadius;
        return finding;
    }

    // The pupil is looked for in finer pixels than the iris: in the iris's reduced picture its rim would
    // blur into a few pixels and its centre be off by a fraction of the reduction.
    SearchImage& fine = images.fine;
    const SearchImage* pupilImage = &image;
    Circle irisThere = iris.circle;
    const int fineFactor = std::max(1, static_cast<int>(finding.irisRadius / PupilWorkingIrisRadius));
    const double fineIris = finding.irisRadius / fineFactor;
    const int fineGuard = static_cast<int>(std::ceil(SaturationGuard * fineIris)) + 1;
    // Its spots are those already found in the reduced picture: a spot is broad enough to show there.
    if (fineFactor < factor &&
        fine.Take(picture, finding.irisX, finding.irisY, IrisRingHigh * finding.irisRadius + EdgeStepReach * fineFactor,
                  fineFactor, fineGuard, 0, SearchImage::Channels::Red)) {
        fine.MarkSpotsOf(image);
        pupilImage = &fine;
        irisThere = {fine.ToWorkingX(finding.irisX), fine.ToWorkingY(finding.irisY), fineIris};
    }
    FoundCircle pupil;
    const bool pupilFound =
        FindPupil(*pupilImage, irisThere, within.faceTurned, PupilChannel(*pupilImage, irisThere, within.faceTurned), pupil);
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
    return finding;
}

// Whether a scale can find a disc of a radius from low to high (0: any).
bool Reaches(double scale, double low, double high) {
    return !(low > 0.0 && high > 0.0) || (EstimateRadiusHigh * scale >= low && EstimateRadiusLow * scale <= high);
}

// The scales to look at, nearest the estimate first and the smaller of two alike: a circle too small
// is the pupil of an iris that is then looked for around it, one too large is no answer.
std::vector<double> Scales(const BgrRows& picture, double estimate) {
    const double smallest = MinIrisPixels / EstimateRadiusHigh;
    const double largest = MaxIrisShare * std::min(picture.width, picture.height) / EstimateRadiusLow;
    std::vector<double> scales;
    if (estimate >= smallest && estimate <= largest)
        scales.push_back(estimate);
    for (double step = ScaleRatio;; step *= ScaleRatio) {
        const bool smaller = estimate / step >= smallest, larger = estimate * step <= largest;
        if (!smaller && !larger)
            break;
        if (smaller)
            scales.push_back(estimate / step);
        if (larger)
            scales.push_back(estimate * step);
    }
    return scales;
}

// The iris around a dark disc found at a smaller scale, when there is one: the disc is then its pupil.
// As much of the iris's possible sizes is looked at as the picture holds around the disc; when it does
// not hold the usual ones, the disc's eye is cut by the picture's edge.
bool PupilAlone(const EyeFinding& finding) {
    return finding.circle == EyeCircle::Pupil && finding.irisX == finding.x && finding.irisY == finding.y;
}

// Where the disc holds a pupil of its own it is an iris, and only the room for the smallest iris around
// it is asked for: the disc may still be a pupil, and the pupil found a catchlight's dark rim inside it.
bool EnclosingIris(const BgrRows& picture, SearchImages& images, const EyeFinding& found, int quarterTurns,
                   EyeFinding& enclosing, int& points) {
    const bool withPupil = found.circle == EyeCircle::Pupil && !PupilAlone(found);
    const Circle disc = PupilAlone(found) ? Circle{found.x, found.y, found.radius}
                                          : Circle{found.irisX, found.irisY, found.irisRadius};
    constexpr double Shrink = 0.8;
    for (double high = withPupil ? EnclosingSure : EnclosingHigh;; high = std::max(EnclosingSure, Shrink * high)) {
        ScaleSearch scale;
        scale.x = disc.x;
        scale.y = disc.y;
        scale.expected = high * disc.radius / EstimateSearchHigh;
        scale.searchLow = scale.acceptLow = EnclosingLow * disc.radius / scale.expected;
        scale.searchHigh = scale.acceptHigh = EstimateSearchHigh;
        scale.centreReach = MaxPupilDecentring;
        scale.quarterTurns = quarterTurns;
        if (withPupil) {
            enclosing.refusal = Holds(picture, scale) ? EyeRefusal::TooFewEdges : EyeRefusal::OutsidePicture;
            return false;
        }
        enclosing = FindAtScale(picture, images, scale, points);
        if (enclosing.refusal != EyeRefusal::OutsidePicture || high == EnclosingSure)
            return enclosing.refusal == EyeRefusal::None;
    }
}

// The search again from its own answer, until an answer repeats: every click near one eye then ends on
// the same circle. Where two circles lead to each other, the one its edges support most.
template <typename Again>
EyeFinding Settle(const BgrRows& picture, SearchImages& images, const EyeFinding& found, int foundPoints,
                  Again again) {
    // The searches are compared by the iris they find; the pupil is looked for again only in the one
    // taken, unless that is the first.
    const auto circleOf = [](const EyeFinding& finding) {
        return PupilAlone(finding) ? Circle{finding.x, finding.y, finding.radius}
                                   : Circle{finding.irisX, finding.irisY, finding.irisRadius};
    };
    std::vector<Circle> passes = {circleOf(found)};
    std::vector<int> passPoints = {foundPoints};
    std::vector<ScaleSearch> searches = {ScaleSearch{}};
    EyeFinding last = found;
    for (int pass = 0; pass < SettlePasses; ++pass) {
        int points = 0;
        ScaleSearch scale = again(last);
        scale.centreReach = SettleReach;
        last = FindAtScale(picture, images, scale, points, false);
        if (last.refusal != EyeRefusal::None)
            return last;
        const Circle next = circleOf(last);
        std::size_t repeat = passes.size();
        for (std::size_t i = 0; i < passes.size(); ++i)
            if (std::hypot(passes[i].x - next.x, passes[i].y - next.y) + std::fabs(passes[i].radius - next.radius) <
                SameCircle)
                repeat = i;
        if (repeat < passes.size()) {
            std::size_t best = repeat;
            for (std::size_t i = repeat + 1; i < passes.size(); ++i)
                if (passPoints[i] > passPoints[best])
                    best = i;
            if (best == 0)
                return found;
            return FindAtScale(picture, images, searches[best], points);
        }
        passes.push_back(next);
        passPoints.push_back(points);
        searches.push_back(scale);
    }
    int points = 0;
    return FindAtScale(picture, images, searches.back(), points);
}

} // namespace

double EstimatedIrisRadius(int width, int height) {
    return 0.5 * IrisDiameterMillimetres / FaceSpanMillimetres * std::max(width, height);
}

EyeFinding FindEye(const BgrRows& picture, const EyeSearch& search) {
    EyeFinding refused;
    if (!(search.irisRadius > 0.0)) {
        refused.refusal = EyeRefusal::UnexpectedRadius;
        return refused;
    }
    SearchImages images;
    EyeFinding found;
    int points = 0;
    if (search.irisRadiusMeasured) {
        found = FindAtScale(picture, images, KnownScale(search.x, search.y, search.irisRadius, true, search.quarterTurns),
                            points);
        // Where the iris's outline is not found, its pupil may still be, crisp: the other eye's radius says
        // how large a pupil can be.
        if (found.refusal == EyeRefusal::TooFewEdges || found.refusal == EyeRefusal::PoorFit) {
            const EyeFinding pupil =
                FindAtScale(picture, images, PupilScale(search.x, search.y, search.irisRadius, search.quarterTurns),
                            points);
            if (pupil.refusal == EyeRefusal::None)
                found = pupil;
        }
    } else {
        // The estimate from the picture's size only orders the scales: the reason given for a refusal is
        // the one at the scale nearest it.
        bool first = true;
        double brightIris = 0.0;
        found.refusal = EyeRefusal::UnexpectedRadius;
        // A disc found is the iris or, an iris found around it, its pupil.
        const double discLow = search.irisRadiusLow / EnclosingHigh, discHigh = search.irisRadiusHigh;
        for (double scale : Scales(picture, search.irisRadius)) {
            if (!Reaches(scale, discLow, discHigh))
                continue;
            int atPoints = 0;
            const EyeFinding atScale = FindAtScale(picture, images, EstimateScale(search, scale), atPoints);
            if (first)
                found = atScale;
            first = false;
            if (atScale.refusal == EyeRefusal::None) {
                found = atScale;
                points = atPoints;
                break;
            }
            // An iris was found there, its middle bright: no other scale makes it an iris to mark.
            if (atScale.refusal == EyeRefusal::WrongPolarity) {
                brightIris = atScale.irisRadius;
                break;
            }
        }
        // No iris at any scale: a crisp pupil, looked for directly, is answer enough. Not the iris whose
        // middle was bright, though: only a disc of a pupil's size in it.
        const double largest = brightIris > 0.0 ? PupilRadiusHigh * brightIris : HUGE_VAL;
        const double pupilLow = PupilRadiusLow * search.irisRadiusLow;
        const double pupilHigh = PupilRadiusHigh * search.irisRadiusHigh;
        for (double scale : found.refusal == EyeRefusal::None ? std::vector<double>() : Scales(picture, search.irisRadius)) {
            if (!Reaches(scale, pupilLow, pupilHigh))
                continue;
            int atPoints = 0;
            const EyeFinding pupil = FindAtScale(picture, images, DirectPupilScale(search, scale), atPoints);
            if (pupil.refusal == EyeRefusal::None && pupil.radius <= largest) {
                found = pupil;
                points = atPoints;
                break;
            }
        }
        if (found.refusal != EyeRefusal::None)
            return found;
        EyeFinding enclosing;
        if (EnclosingIris(picture, images, found, search.quarterTurns, enclosing, points)) {
            found = enclosing;
        } else if (enclosing.refusal == EyeRefusal::OutsidePicture) {
            // Whether the disc is an iris or the pupil of one that the picture's edge cuts is not known.
            refused.refusal = EyeRefusal::OutsidePicture;
            return refused;
        }
    }
    if (found.refusal != EyeRefusal::None)
        return found;
    EyeFinding settled = Settle(picture, images, found, points, [&](const EyeFinding& at) {
        if (!PupilAlone(at))
            return KnownScale(at.irisX, at.irisY, at.irisRadius, false, search.quarterTurns);
        if (at.irisRadius > 0.0)
            return PupilScale(at.x, at.y, at.irisRadius, search.quarterTurns);
        ScaleSearch again = KnownScale(at.x, at.y, at.radius, false, search.quarterTurns);
        again.pupil = true;
        return again;
    });
    if (settled.refusal != EyeRefusal::None)
        return settled;
    // An iris whose pupil's rim did not show from the iris's middle may still hold a crisp pupil a little
    // off it: the pupil is the better answer.
    if (settled.circle == EyeCircle::Iris) {
        const ScaleSearch wide = PupilScale(settled.irisX, settled.irisY, settled.irisRadius, search.quarterTurns);
        const auto taken = [&](const EyeFinding& pupil) {
            return pupil.refusal == EyeRefusal::None &&
                   std::hypot(pupil.x - settled.irisX, pupil.y - settled.irisY) <=
                       MaxPupilDecentring * settled.irisRadius &&
                   pupil.radius >= PupilRadiusLow * settled.irisRadius &&
                   pupil.radius <= PupilRadiusHigh * settled.irisRadius;
        };
        // The wide look is half of a search on a camera's picture, and the pair search asks the finder many
        // times a picture, a face bounding the iris. There a near look goes first, only as far off the
        // iris's middle as a pupil taken may lie (its decentring, in the radii of the smallest pupil); the
        // wide one is asked only where the near one finds a pupil, and its answer is the one kept: a farther
        // circle it weighs more may still keep that pupil from being taken. A click, asked once, has the
        // wide look alone.
        bool look = true;
        if (search.irisRadiusLow > 0.0 && search.irisRadiusHigh > 0.0) {
            ScaleSearch near = wide;
            near.centreReach = MaxPupilDecentring / PupilRadiusLow;
            look = taken(FindAtScale(picture, images, near, points));
        }
        const EyeFinding pupil = look ? FindAtScale(picture, images, wide, points) : EyeFinding{};
        if (look && taken(pupil)) {
            settled.circle = EyeCircle::Pupil;
            settled.x = pupil.x;
            settled.y = pupil.y;
            settled.radius = pupil.radius;
            settled.edgePoints = pupil.edgePoints;
            settled.residual = pupil.residual;
        }
    }
    // A pupil whose iris was not found stands for an iris of the usual size around it.
    const double irisRadius = settled.irisRadius > 0.0 ? settled.irisRadius : settled.radius / PupilSearchShare;
    if (std::hypot(settled.x - search.x, settled.y - search.y) > MaxClickDistance * irisRadius) {
        refused.refusal = EyeRefusal::FarFromClick;
        return refused;
    }
    return settled;
}
