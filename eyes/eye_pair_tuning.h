#pragma once

// The tuning of the search for both eyes of a face, in one place. Lengths relative to a radius are
// fractions of the iris's radius; those relative to a face are fractions of the detector's box's width.

// The detector looks at a copy of about this many pixels on its longer side: its window finds faces of
// 80 pixels and more, which a face filling a tenth of a 24 MP picture's width still is, and the search
// stays quick; a copy of a smaller picture is not enlarged.
constexpr int DetectorSide = 750;
// On a camera's picture, of this many pixels on its longer side and more, it looks first at a copy of
// about CoarseDetectorSide: a face at a measuring camera's framing fills a third of the longer side and
// more, over 120 pixels there, and the search takes a quarter of the time. A smaller picture (a crop,
// a copy made smaller) may hold a smaller face, and its copy costs little.
constexpr int CoarseFromSide = 3000;
constexpr int CoarseDetectorSide = 375;
// A face cut by the frame is found again on a copy padded with its own edge by this share of its longer
// side all round.
constexpr double FacePadShare = 0.25;

// Where the detector's box holds each eye: measured on the real photographs at every framing, the eye's
// centre lies within these shares of the box's width from its left and top edges, the picture's left eye
// first, with room for a face rolled by 20 degrees.
constexpr double LeftEyeLeft = 0.12;
constexpr double LeftEyeRight = 0.45;
constexpr double RightEyeLeft = 0.55;
constexpr double RightEyeRight = 0.88;
constexpr double EyeTop = 0.1;
constexpr double EyeBottom = 0.5;
// The iris's radius in the box's widths: 0.036 to 0.053 on the real photographs, widened by a quarter.
constexpr double FaceIrisLow = 0.028;
constexpr double FaceIrisHigh = 0.066;
// The candidates' copy is read over the eye areas and this share of the box's width around them: the
// sides of the largest iris looked for at their edge, and the white beside the finder's answer (a radius
// from its candidate at most), reach 0.17 of it.
constexpr double FaceReadMargin = 0.2;

// Where the lids hide both irises' outlines and the finder answers each pupil alone: the pupils lie this
// share of the box's width apart (0.37 to 0.53 on the real photographs, widened by a tenth), and their
// radii agree to this share (they narrow and widen together, up to a fifth apart in some people).
constexpr double FacePupilsLow = 0.33;
constexpr double FacePupilsHigh = 0.58;
constexpr double LonePupilTolerance = 0.2;

// Without a face found, the picture may be framed on the eyes alone: the pupils then lie this share of
// the longer side apart at least (eyes and little else span 130 to 260 mm of a face 54 to 74 mm between
// the pupils) and at most (an eye cut by the frame is not looked for).
constexpr double FramedEyesLow = 0.2;
constexpr double FramedEyesHigh = 0.75;

// The candidates are looked for in a copy where the smallest iris tried spans this many pixels in
// radius: enough for the disc and the white beside it to be told apart.
constexpr double CandidateIrisPixels = 6.0;
// Radii tried, each this much larger than the last.
constexpr double CandidateRadiusRatio = 1.12;
// How many candidates each side of a face keeps, and how many a whole picture does.
constexpr int FaceSideCandidates = 3;
constexpr int PictureCandidates = 10;

// The white of the eye beside the iris: along the face's horizontal, from just outside the limbus to
// where the eye's corners are still near, within the band the lids leave open; compared with the iris's
// own sides, inside its limbus away from the pupil's middle.
constexpr double WhiteInner = 1.1;
constexpr double WhiteOuter = 1.4;
constexpr double WhiteHalfHeight = 0.3;
constexpr double IrisSideOuter = 0.75;
// The proposal's own check looks at bands of this half height, this far above and below the face's
// horizontal as well, and takes the brightest on each side.
constexpr double WhiteBandHalf = 0.15;
constexpr double WhiteBandShift = 0.25;
// A candidate's darker side is brighter than the disc by this many levels at least.
constexpr double MinCandidateStep = 10.0;
// An eye proposed has the white of the eye on both sides, brighter than its iris by at least this many
// levels: the darkest brown iris against a sclera in the shade of a lid still shows more.
constexpr double MinWhiteStep = 12.0;

// A pair: an iris is about 11.7 mm across, the pupils of an adult 54 to 74 mm apart, 9 to 13 radii;
// widened by the radius's own measuring error of a few per cent.
constexpr double PairDistanceLow = 8.6;
constexpr double PairDistanceHigh = 13.6;
// The two irises of one person agree to about 3 %; each measurement adds its own.
constexpr double PairRadiusTolerance = 0.1;
// The face rolled to either side by up to this much.
constexpr double PairRollDegrees = 20.0;
// A candidate off the iris's centre is also asked this far above, below and to either side of it: in a
// face's eye areas from all five places; on a picture without a face, which holds many candidates, from
// the candidate only, so that a picture of no eyes costs a few searches, not dozens.
constexpr double CandidateShift = 0.4;
constexpr int FaceSeeds = 5;
constexpr int AloneSeeds = 1;
// The finder's answer lies within this of where the candidate was: farther, it measured something else.
constexpr double CandidateReach = 1.0;
// Two pairs whose eyes lie farther apart than this are two answers, and the picture gets none.
constexpr double SamePairEye = 0.5;
