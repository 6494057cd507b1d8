#pragma once

// The eye finder's tuning, in one place. Lengths relative to a radius are fractions of the iris's
// radius unless a name says otherwise; "working pixels" are those of the reduced search image.

// An adult iris is about 11.7 mm across, whoever the person. A measuring camera frames a face from a
// set distance so that the picture's longer side spans about 200 mm of it (both eyes with a spectacle
// frame and a margin): the iris's radius is then this fraction of the longer side.
constexpr double IrisDiameterMillimetres = 11.7;
constexpr double FaceSpanMillimetres = 200.0;

// The irises a picture can hold, whatever its framing: below this radius in pixels no outline is found
// to a tenth of a pixel, and no face fills the picture so that an iris spans more than this share of
// its shorter side. The iris's size is looked for between them, scale by scale: each accepts radii from
// EstimateRadiusLow to EstimateRadiusHigh of its own, so scales of this ratio leave no size out.
constexpr double MinIrisPixels = 8.0;
constexpr double MaxIrisShare = 0.2;
constexpr double ScaleRatio = 2.0;
// A dark disc found may be the pupil of a larger iris around it: a pupil is 0.15 to 0.72 of its iris's
// radius, so the iris is looked for at this many of the disc's radii, its centre within the pupil's
// decentring of the disc's.
constexpr double EnclosingLow = 1.35;
constexpr double EnclosingHigh = 6.5;
// A pupil is up to about 0.45 of its iris's radius (5 mm of 11.7) in the light a face is photographed
// in: a picture that does not hold an iris of this many of the disc's radii around it cuts the eye, and
// whether the disc is a pupil or an iris cannot be told.
constexpr double EnclosingSure = 2.2;

// How far from the click anything is looked at: the click may be half a radius off the pupil's
// centre, the iris reaches one radius beyond that, and its blurred edge a little farther.
constexpr double SearchReach = 1.6;
// The answer lies within this of the click; a click half a radius off still passes with room.
constexpr double MaxClickDistance = 0.8;
// The pupil sits near the iris's middle: it is decentred by half a millimetre at most in a healthy
// eye, a tenth of the radius; with the fits' own errors no more than this.
constexpr double MaxPupilDecentring = 0.15;

// Radii: an estimate from the picture's size is off by how far the face stood from the camera;
// a radius measured on the other eye holds within a few per cent, the irises of one person agree
// to about 3 % and each fit adds its own error.
constexpr double EstimateRadiusLow = 0.7;
constexpr double EstimateRadiusHigh = 1.4;
constexpr double MeasuredRadiusTolerance = 0.06;
// The circles the fits consider at all: wider than what is accepted, so that a circle of the wrong
// size is reported as such instead of forcing a fit onto a circle of the right size.
constexpr double EstimateSearchLow = 0.55;
constexpr double EstimateSearchHigh = 1.6;
constexpr double MeasuredSearchLow = 0.85;
constexpr double MeasuredSearchHigh = 1.18;
// A pupil is 2 to 8 mm across in a 11.7 mm iris.
constexpr double PupilRadiusLow = 0.15;
constexpr double PupilRadiusHigh = 0.72;
// A pupil looked for alone is expected at this share of the iris's radius, the middle of that range.
constexpr double PupilSearchShare = 0.4;
// A pupil found with no iris around it holds this share of its side rays as supporting points.
constexpr double LonePupilShare = 0.7;

// The search image: a box-filtered reduction in which the iris's radius is about this many pixels,
// enough for edges to a tenth of a pixel and few enough to be quick on a 24 MP picture.
constexpr double WorkingIrisRadius = 40.0;
// The pupil is looked for in a finer reduction, in which the iris's radius is about this many pixels: a
// pupil of a fifth of it still spans a dozen.
constexpr double PupilWorkingIrisRadius = 80.0;
// Smoothing of the search image in working pixels: takes sensor noise and JPEG blocks off the edges.
constexpr double SmoothingSigma = 1.0;

// A flash's reflection clips the sensor in every channel; JPEG rounding leaves it a few levels below
// 255. Such pixels are no edge, nor is anything within the blur around them.
constexpr int SaturatedLevel = 240;
constexpr double SaturationGuard = 0.08;
// A catchlight, a ring of flash reflections or a streak need not clip: any spot or line brighter than
// its surroundings by this many levels and narrower than twice this share of the iris's radius is no
// edge and no level of the iris or the pupil. The white of the eye and a reflection over half the iris
// are broader and stay.
constexpr double SpotRise = 40.0;
constexpr double SpotHalfWidth = 0.12;

// The eyelids leave the iris's sides free: its outline is looked for within this angle of the face's
// horizontal only, where lids covering up to 40 % of the iris do not reach.
constexpr double LimbusSideAngleDegrees = 60.0;
// Rays cast for edges, one every this many degrees.
constexpr double RayStepDegrees = 2.0;
// Samples along a ray, in working pixels.
constexpr double RaySampleStep = 0.5;
// An edge must change the brightness by at least this many levels across this many working pixels
// either side: the sclera is brighter than any iris by several times this; a pupil is darker than
// even a dark brown iris in red light by more than this, while sensor noise after the smoothing
// stays well below it.
constexpr double EdgeStepReach = 1.5;
constexpr double MinLimbusStep = 18.0;
constexpr double MinPupilStep = 8.0;

// The coarse start: circles of the expected size whose sides are darker inside than outside, tried
// on a grid around the click; the side arcs reach this far from the face's horizontal.
constexpr double CoarseSideAngleDegrees = 45.0;
constexpr double CoarseGridStep = 0.08;
constexpr double CoarseRadiusStep = 0.04;
constexpr double CoarseEdgeWidth = 0.1;
// The coarse circles tried, distinct when their centres and radii differ by this much together.
constexpr int CoarseCandidates = 3;
constexpr double CoarseApart = 0.25;
// A circle fitted from one of them that this share of its rays supports is taken without trying the
// others.
constexpr double ClearOutlineShare = 0.75;
// The first rays look for the outline this far either side of the coarse circle; once a circle is fitted,
// only this far either side of it.
constexpr double CoarseRayBand = 0.22;
constexpr double FittedRayBand = 0.12;

// Circle fits: random samples of three edge points, a fixed seed so that every run answers the same;
// a point within this many working pixels (or this fraction of the radius, the larger) of a circle
// supports it.
constexpr int RansacRounds = 300;
constexpr unsigned RansacSeed = 20240611u;
constexpr double InlierPixels = 1.0;
constexpr double InlierFraction = 0.025;
// Robust refinement: Tukey's biweight with its usual 95 % efficiency constant, over a scale of at least
// this many working pixels so that a near-perfect fit does not shut out good points.
constexpr int RefineRounds = 12;
constexpr double TukeyConstant = 4.685;
constexpr double MinResidualScale = 0.25;

// Confidence. Each side of the iris holds this share of its rays as supporting points, and all of
// them together this share: lids covering 40 % of the iris still leave more.
constexpr double MinLimbusSideShare = 0.3;
constexpr double MinLimbusShare = 0.45;
// A circle whose points scatter by more than this fraction of its radius (root mean square) is not
// an iris's or a pupil's outline.
constexpr double MaxLimbusResidual = 0.035;
constexpr double MaxPupilResidual = 0.05;
// A small pupil's points scatter by sensor noise and JPEG blocks all the same: held to this many working
// pixels instead.
constexpr double ResidualFloor = 0.4;
// A disc's outline found alone, an iris's or a pupil's with no iris found around it, is held to this
// many: its many points fix its centre all the same.
constexpr double DiscResidualFloor = 0.6;
// The pupil's outline: its rays' share of supporting points overall and on each side of the face's
// vertical (a lid may cover its top, a catchlight a piece of its rim).
constexpr double MinPupilShare = 0.4;
constexpr double MinPupilSideShare = 0.12;
// A pupil is dark: its middle, as wide as a small pupil, is not brighter than the iris around it by
// more than noise. A brighter one is a "red-eye" or a reflection, and its edge says nothing reliable.
constexpr double PupilMiddle = 0.2;
constexpr double BrightPupilMargin = 6.0;
// Rays for the pupil start this close to the iris's centre, so that a small pupil off the centre still
// has its near rim ahead of them; once a pupil is fitted, they look this far either side of it.
constexpr double PupilRayStart = 0.06;
constexpr double PupilRayBand = 0.3;
// A pupil's rim has iris around it: an edge whose outer side is brighter than the iris's sides by
// more than its fibres vary is a lid's or a lash's.
constexpr double IrisFibreVariation = 0.35;
// Where its brightness is compared: inside (this share of its radius) and in a ring of iris around it.
constexpr double PupilInside = 0.6;
constexpr double PupilRingLow = 1.3;
constexpr double PupilRingHigh = 1.6;
// The iris's two sides, compared just inside and just outside its outline within this share of its
// radius: they differ by less than this share of the outline's step inside, or outside.
constexpr double SideBand = 0.16;
constexpr double SideMismatch = 0.5;
// A circle found is settled by casting its rays again from it until it moves less than this many working
// pixels, so that every click near one eye ends on the same circle.
constexpr int SettleRounds = 6;
constexpr double SettledMove = 0.01;
// The whole search is repeated from its own answer this many times at most, until it gives a circle
// again that it gave before (within this many picture pixels of centre and radius together).
constexpr int SettlePasses = 4;
// Each repeat looks for the circle's centre this close to the last one, in its radii.
constexpr double SettleReach = 0.15;
constexpr double SameCircle = 0.05;
// The outline's contrast, sampled every few degrees all round: a pupil's or an iris's outline is darker
// inside than out on at least this share of its samples that no spot covers (lids over the iris are
// brighter than it, lashes and their shadow are not).
constexpr double OutlineStepDegrees = 5.0;
constexpr double OutlineWidth = 0.12;
constexpr double MinDarkerOutline = 0.5;
// A pupil is darker than the iris around it all round: in this many sectors, all but this share of
// those that no spot covers.
constexpr int PupilSectors = 12;
constexpr double MaxLighterSectors = 0.2;
// Where the iris is compared with its middle: away from the pupil and from the darker rim.
constexpr double IrisRingLow = 0.55;
constexpr double IrisRingHigh = 0.8;
