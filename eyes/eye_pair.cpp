#include "eyes/eye_pair.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "eyes/eye_pair_tuning.h"
#include "eyes/face_detector.h"
#include "eyes/grey_copy.h"
#include "eyes/iris_candidates.h"
#include "eyes/parallel_work.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

int Normalized(int quarterTurns) { return ((quarterTurns % 4) + 4) % 4; }

// Where a point of the picture lies across the picture as shown, from its left.
double ShownX(const BgrRows& picture, int quarterTurns, double x, double y) {
    switch (Normalized(quarterTurns)) {
    case 1:
        return y;
    case 2:
        return picture.width - x;
    case 3:
        return picture.height - y;
    default:
        return x;
    }
}

// The irises the face or the framing allows, in picture pixels.
struct IrisSizes {
    double low = 0.0;
    double high = 0.0;
    // The face's box's width where a face was found, 0 for a picture framed on the eyes alone.
    double faceWidth = 0.0;
    // How many places around each candidate the finder is asked from (1 to 5).
    int seeds = 1;
};

// What judging one pair of candidates came to.
struct Judged {
    EyePairRefusal refusal = EyePairRefusal::EyeNotFound;
    EyeFinding eyes[2];
};

// The finder's answer for the eye at a candidate of copy asked from one place around it (seed 0: the
// candidate itself), its iris measured; true where it lies where the candidate does.
bool MeasureFrom(const BgrRows& picture, const GreyCopy& copy, const IrisCandidate& candidate, const IrisSizes& sizes,
                 double irisRadius, bool measured, int seed, EyeFinding& found, bool& lone) {
    const double shifts[][2] = {{0.0, 0.0}, {0.0, -CandidateShift}, {0.0, CandidateShift}, {-CandidateShift, 0.0},
                                {CandidateShift, 0.0}};
    const auto& shift = shifts[seed];
    const GreyCopy::Point at = copy.ToPicture(
        {candidate.x + shift[0] * candidate.radius, candidate.y + shift[1] * candidate.radius});
    EyeSearch search;
    search.x = at.x;
    search.y = at.y;
    search.irisRadius = irisRadius;
    search.irisRadiusMeasured = measured;
    search.irisRadiusLow = sizes.low;
    search.irisRadiusHigh = sizes.high;
    search.quarterTurns = copy.QuarterTurns();
    found = FindEye(picture, search);
    // The other eye's iris differs by more than the finder allows where the face is turned a little:
    // the pair's own check of the sizes decides.
    if (found.refusal == EyeRefusal::DisagreesWithOtherEye) {
        search.irisRadiusMeasured = false;
        found = FindEye(picture, search);
    }
    if (found.refusal != EyeRefusal::None)
        return false;
    // Such a pupil is its own iris's centre, with the radius it was told or none.
    lone = found.circle == EyeCircle::Pupil && found.irisX == found.x && found.irisY == found.y;
    if (!lone && (found.irisRadius < sizes.low || found.irisRadius > sizes.high))
        return false;
    const GreyCopy::Point answer = copy.FromPicture({found.x, found.y});
    const double reach = CandidateReach * std::max(candidate.radius, irisRadius / copy.Factor());
    return std::hypot(answer.x - candidate.x, answer.y - candidate.y) <= reach;
}

// The finder's answer for the eye at a candidate of copy, its iris measured, lying where the candidate
// does. A catchlight or a lid pulls a candidate off the iris's centre by up to about half a radius,
// farther than a click the finder settles from: it is asked from around the candidate as well, the
// first place that answers winning. Those around are asked only where the candidate itself does not
// answer, and then all at once.
// A pupil found alone, its iris's outline hidden by the lids, is a measured eye too; lone says so.
bool MeasureAt(const BgrRows& picture, const GreyCopy& copy, const IrisCandidate& candidate, const IrisSizes& sizes,
               double irisRadius, bool measured, EyeFinding& found, bool& lone) {
    if (MeasureFrom(picture, copy, candidate, sizes, irisRadius, measured, 0, found, lone))
        return true;
    struct Outcome {
        bool held = false;
        bool lone = false;
        EyeFinding found;
    };
    std::vector<Outcome> around(static_cast<std::size_t>(std::max(0, sizes.seeds - 1)));
    ForEachTogether(static_cast<int>(around.size()), [&](int i) {
        Outcome& outcome = around[static_cast<std::size_t>(i)];
        outcome.held =
            MeasureFrom(picture, copy, candidate, sizes, irisRadius, measured, i + 1, outcome.found, outcome.lone);
    });
    for (const Outcome& outcome : around)
        if (outcome.held) {
            found = outcome.found;
            lone = outcome.lone;
            return true;
        }
    return false;
}

// The iris the finder measured for an eye.
struct Iris {
    GreyCopy::Point centre;
    double radius = 0.0;
};

Iris IrisOf(const GreyCopy& copy, const EyeFinding& found) {
    return {copy.FromPicture({found.irisX, found.irisY}), found.irisRadius / copy.Factor()};
}

// The first eye of a pair, measured once however many pairs it is in.
struct FirstLook {
    bool taken = false;
    bool found = false;
    bool lone = false;
    EyeFinding finding;
};

void TakeFirstLook(const BgrRows& picture, const GreyCopy& copy, const IrisSizes& sizes, const IrisCandidate& a,
                   FirstLook& look) {
    if (look.taken)
        return;
    look.found = MeasureAt(picture, copy, a, sizes, a.radius * copy.Factor(), false, look.finding, look.lone);
    look.taken = true;
}

// Two eyes measured, held to what a face allows: irises of one size, side by side, as far apart as a
// face has them, each between whites.
Judged JudgeMeasured(const GreyCopy& copy, const IrisSizes& sizes, EyeFinding first, bool firstLone,
                     EyeFinding second, bool secondLone) {
    Judged judged;
    judged.refusal = EyePairRefusal::NotAPair;
    // One iris at least gives the pair its size: a pupil alone lies in an iris of the other's size. Two
    // pupils alone take it from the face around them, and agree with each other.
    if (firstLone && secondLone) {
        if (sizes.faceWidth <= 0.0 || std::fabs(first.radius - second.radius) >
                                          LonePupilTolerance * 0.5 * (first.radius + second.radius))
            return judged;
        const double apart = std::hypot(first.x - second.x, first.y - second.y) / sizes.faceWidth;
        if (apart < FacePupilsLow || apart > FacePupilsHigh)
            return judged;
        first.irisRadius = second.irisRadius =
            std::hypot(first.x - second.x, first.y - second.y) / (0.5 * (PairDistanceLow + PairDistanceHigh));
    }
    Iris one = IrisOf(copy, first), other = IrisOf(copy, second);
    if (firstLone && !secondLone)
        one.radius = other.radius;
    if (secondLone && !firstLone)
        other.radius = one.radius;
    const double radius = 0.5 * (one.radius + other.radius);
    if (std::fabs(one.radius - other.radius) > PairRadiusTolerance * radius)
        return judged;
    const double dx = other.centre.x - one.centre.x, dy = other.centre.y - one.centre.y;
    const double apart = std::hypot(dx, dy) / radius;
    if (apart < PairDistanceLow || apart > PairDistanceHigh)
        return judged;
    if (std::fabs(dy) > std::tan(PairRollDegrees * Pi / 180.0) * std::fabs(dx))
        return judged;
    const double roll = std::atan2(dx < 0.0 ? -dy : dy, std::fabs(dx));
    for (const Iris& iris : {one, other})
        if (WhiteStep(copy, iris.centre.x, iris.centre.y, iris.radius, roll) < MinWhiteStep)
            return judged;
    judged.refusal = EyePairRefusal::None;
    judged.eyes[0] = first;
    judged.eyes[1] = second;
    return judged;
}

// Both eyes measured at the two candidates, the second with the first's iris, and judged.
Judged JudgePair(const BgrRows& picture, const GreyCopy& copy, const IrisSizes& sizes, const IrisCandidate& a,
                 FirstLook& look, const IrisCandidate& b) {
    Judged judged;
    TakeFirstLook(picture, copy, sizes, a, look);
    if (!look.found)
        return judged;
    EyeFinding second;
    bool secondLone = false;
    // With the first eye's iris unmeasured, the other eye is not held to it.
    if (!MeasureAt(picture, copy, b, sizes, look.lone ? b.radius * copy.Factor() : look.finding.irisRadius, !look.lone,
                   second, secondLone))
        return judged;
    return JudgeMeasured(copy, sizes, look.finding, look.lone, second, secondLone);
}

EyePair Proposed(const BgrRows& picture, int quarterTurns, const Judged& judged) {
    EyePair pair;
    pair.refusal = EyePairRefusal::None;
    const bool swap = ShownX(picture, quarterTurns, judged.eyes[0].x, judged.eyes[0].y) >
                      ShownX(picture, quarterTurns, judged.eyes[1].x, judged.eyes[1].y);
    pair.eyes[0] = judged.eyes[swap ? 1 : 0];
    pair.eyes[1] = judged.eyes[swap ? 0 : 1];
    return pair;
}

// The reduction in which an iris of radius low picture pixels spans the candidates' pixels.
int CandidateFactor(double low) { return std::max(1, static_cast<int>(std::floor(low / CandidateIrisPixels))); }

// The eyes of a face the detector found in detected: candidates in the box's two eye areas, the surest
// pairs first; the first pair that holds is the answer.
EyePair EyesOfFace(const BgrRows& picture, int quarterTurns, const GreyCopy& detected, const FaceBox& face,
                   double padPixels) {
    const double boxWidth = face.width * detected.Factor();
    const int factor = CandidateFactor(FaceIrisLow * boxWidth);
    // Only the eye areas and a margin around them are read.
    const GreyCopy::Point corners[] = {
        detected.ToPicture({face.left + (LeftEyeLeft - FaceReadMargin) * face.width,
                            face.top + (EyeTop - FaceReadMargin) * face.width}),
        detected.ToPicture({face.left + (RightEyeRight + FaceReadMargin) * face.width,
                            face.top + (EyeBottom + FaceReadMargin) * face.width})};
    const GreyCopy::Window window{static_cast<int>(std::floor(std::min(corners[0].x, corners[1].x))),
                                  static_cast<int>(std::floor(std::min(corners[0].y, corners[1].y))),
                                  static_cast<int>(std::ceil(std::max(corners[0].x, corners[1].x))),
                                  static_cast<int>(std::ceil(std::max(corners[0].y, corners[1].y)))};
    const GreyCopy copy(GreyCopy(picture, factor, window), detected.QuarterTurns(),
                        static_cast<int>(std::ceil(padPixels / factor)));
    const auto area = [&](double left, double right) {
        const GreyCopy::Point topLeft =
            copy.FromPicture(detected.ToPicture({face.left + left * face.width, face.top + EyeTop * face.width}));
        const GreyCopy::Point bottomRight =
            copy.FromPicture(detected.ToPicture({face.left + right * face.width, face.top + EyeBottom * face.width}));
        CandidateArea eyes;
        eyes.left = std::min(topLeft.x, bottomRight.x);
        eyes.right = std::max(topLeft.x, bottomRight.x);
        eyes.top = std::min(topLeft.y, bottomRight.y);
        eyes.bottom = std::max(topLeft.y, bottomRight.y);
        eyes.radiusLow = FaceIrisLow * boxWidth / copy.Factor();
        eyes.radiusHigh = FaceIrisHigh * boxWidth / copy.Factor();
        return eyes;
    };
    const IrisSizes sizes{FaceIrisLow * boxWidth, FaceIrisHigh * boxWidth, boxWidth, FaceSeeds};
    const std::vector<IrisCandidate> lefts =
        FindIrisCandidates(copy, area(LeftEyeLeft, LeftEyeRight), FaceSideCandidates);
    const std::vector<IrisCandidate> rights =
        FindIrisCandidates(copy, area(RightEyeLeft, RightEyeRight), FaceSideCandidates);
    struct Pairing {
        const IrisCandidate* a;
        FirstLook* look;
        const IrisCandidate* b;
        FirstLook* otherLook;
    };
    std::vector<FirstLook> leftLooks(lefts.size()), rightLooks(rights.size());
    std::vector<Pairing> pairings;
    for (std::size_t i = 0; i < lefts.size(); ++i)
        for (std::size_t j = 0; j < rights.size(); ++j)
            pairings.push_back(lefts[i].whiteStep >= rights[j].whiteStep
                                   ? Pairing{&lefts[i], &leftLooks[i], &rights[j], &rightLooks[j]}
                                   : Pairing{&rights[j], &rightLooks[j], &lefts[i], &leftLooks[i]});
    std::stable_sort(pairings.begin(), pairings.end(), [](const Pairing& x, const Pairing& y) {
        return x.a->whiteStep + x.b->whiteStep > y.a->whiteStep + y.b->whiteStep;
    });
    EyePair refused;
    refused.refusal = EyePairRefusal::EyeNotFound;
    if (pairings.empty())
        return refused;
    // The surest pairing holds on most faces. Its two eyes are first measured together, each as a click's
    // first search measures it; where they make a pair, that is the answer. Otherwise the second is
    // measured again with the first's iris; and where that does not hold either, the other pairings are
    // judged together, each first eye measured once beforehand, the first that holds in their order
    // winning.
    const Pairing& surest = pairings.front();
    ForEachTogether(2, [&](int i) {
        if (i == 0)
            TakeFirstLook(picture, copy, sizes, *surest.a, *surest.look);
        else
            TakeFirstLook(picture, copy, sizes, *surest.b, *surest.otherLook);
    });
    if (surest.look->found && surest.otherLook->found) {
        const Judged together = JudgeMeasured(copy, sizes, surest.look->finding, surest.look->lone,
                                              surest.otherLook->finding, surest.otherLook->lone);
        if (together.refusal == EyePairRefusal::None)
            return Proposed(picture, quarterTurns, together);
    }
    std::vector<Judged> judged(pairings.size());
    judged[0] = JudgePair(picture, copy, sizes, *surest.a, *surest.look, *surest.b);
    if (judged[0].refusal != EyePairRefusal::None) {
        std::vector<const Pairing*> looks;
        for (const Pairing& pairing : pairings)
            if (!pairing.look->taken && std::none_of(looks.begin(), looks.end(), [&](const Pairing* other) {
                    return other->look == pairing.look;
                }))
                looks.push_back(&pairing);
        ForEachTogether(static_cast<int>(looks.size()), [&](int i) {
            TakeFirstLook(picture, copy, sizes, *looks[static_cast<std::size_t>(i)]->a,
                          *looks[static_cast<std::size_t>(i)]->look);
        });
        ForEachTogether(static_cast<int>(pairings.size()) - 1, [&](int i) {
            const Pairing& pairing = pairings[static_cast<std::size_t>(i) + 1];
            judged[static_cast<std::size_t>(i) + 1] =
                JudgePair(picture, copy, sizes, *pairing.a, *pairing.look, *pairing.b);
        });
    }
    for (const Judged& pair : judged) {
        if (pair.refusal == EyePairRefusal::None)
            return Proposed(picture, quarterTurns, pair);
        if (pair.refusal == EyePairRefusal::NotAPair)
            refused.refusal = EyePairRefusal::NotAPair;
    }
    return refused;
}

bool SameEye(const EyeFinding& a, const EyeFinding& b) {
    return std::hypot(a.x - b.x, a.y - b.y) <= SamePairEye * std::max(a.irisRadius, b.irisRadius);
}

// Without a face: the picture framed on the eyes alone. Every pair of candidates that a face could have
// is measured; one pair holding is the answer, two different ones are none.
bool EyesAlone(const BgrRows& picture, int quarterTurns, const GreyCopy& upright, int faceTurns, double low,
               double high, EyePair& answer) {
    const GreyCopy copy(upright, faceTurns, 0);
    CandidateArea area;
    area.right = copy.Width();
    area.bottom = copy.Height();
    area.radiusLow = low / copy.Factor();
    area.radiusHigh = high / copy.Factor();
    const std::vector<IrisCandidate> candidates = FindIrisCandidates(copy, area, PictureCandidates);
    // The pairs a face could have are measured together, each first eye once beforehand.
    struct Pair {
        std::size_t first;
        std::size_t second;
    };
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const IrisCandidate& a = candidates[i];
            const IrisCandidate& b = candidates[j];
            // The candidates' radii are a step of the search apart at most from the irises'.
            const double radius = 0.5 * (a.radius + b.radius);
            if (std::fabs(a.radius - b.radius) > (PairRadiusTolerance + CandidateRadiusRatio - 1.0) * radius)
                continue;
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double apart = std::hypot(dx, dy) / radius;
            if (apart < PairDistanceLow / CandidateRadiusRatio || apart > PairDistanceHigh * CandidateRadiusRatio ||
                std::fabs(dy) > std::tan(PairRollDegrees * Pi / 180.0) * std::fabs(dx))
                continue;
            pairs.push_back({i, j});
        }
    const IrisSizes sizes{low, high, 0.0, AloneSeeds};
    std::vector<FirstLook> looks(candidates.size());
    std::vector<std::size_t> firsts;
    for (const Pair& pair : pairs)
        if (std::find(firsts.begin(), firsts.end(), pair.first) == firsts.end())
            firsts.push_back(pair.first);
    ForEachTogether(static_cast<int>(firsts.size()), [&](int i) {
        const std::size_t first = firsts[static_cast<std::size_t>(i)];
        TakeFirstLook(picture, copy, sizes, candidates[first], looks[first]);
    });
    std::vector<Judged> judged(pairs.size());
    ForEachTogether(static_cast<int>(pairs.size()), [&](int i) {
        const Pair& pair = pairs[static_cast<std::size_t>(i)];
        judged[static_cast<std::size_t>(i)] =
            JudgePair(picture, copy, sizes, candidates[pair.first], looks[pair.first], candidates[pair.second]);
    });
    std::vector<Judged> held;
    for (const Judged& pair : judged)
        if (pair.refusal == EyePairRefusal::None)
            held.push_back(pair);
    if (held.empty())
        return false;
    for (const Judged& other : held)
        if (!(SameEye(other.eyes[0], held[0].eyes[0]) && SameEye(other.eyes[1], held[0].eyes[1])) &&
            !(SameEye(other.eyes[0], held[0].eyes[1]) && SameEye(other.eyes[1], held[0].eyes[0]))) {
            answer.refusal = EyePairRefusal::NotAPair;
            return true;
        }
    answer = Proposed(picture, quarterTurns, held[0]);
    return true;
}

// A copy the detector looks at, and the first face it found there.
struct Detection {
    GreyCopy copy;
    double padPixels = 0.0;
    bool found = false;
    FaceBox face;
};

// Each copy made by its maker and searched for a face, all at once; the first of them in their order
// that holds a face, or nullptr.
const Detection* FirstWithFace(std::vector<std::function<GreyCopy()>> makers, std::vector<double> padPixels,
                               std::vector<std::optional<Detection>>& detections) {
    detections.clear();
    detections.resize(makers.size());
    std::vector<std::function<void()>> tasks;
    for (std::size_t i = 0; i < makers.size(); ++i)
        tasks.push_back([&, i] {
            Detection detection{makers[i](), padPixels[i], false, {}};
            const std::vector<FaceBox> faces = FindUprightFaces(detection.copy);
            if (!faces.empty()) {
                detection.found = true;
                detection.face = faces.front();
            }
            detections[i] = std::move(detection);
        });
    RunTogether(tasks);
    for (const std::optional<Detection>& detection : detections)
        if (detection->found)
            return &*detection;
    return nullptr;
}

// The copy reduced to about side pixels on its longer side (never enlarged).
int FactorFor(int longer, int side) { return std::max(1, (longer + side / 2) / side); }

} // namespace

void PrepareEyePairSearch() {
    StartWorkThreads();
    PrepareFaceDetector();
}

EyePair FindEyePair(const BgrRows& picture, int quarterTurns) {
    const int shown = Normalized(quarterTurns);
    const int longer = std::max(picture.width, picture.height);
    // The shown turn first, then the others, the upside-down last; a face cut by the frame is looked
    // for padded in the shown turn only, where the operator has stood the face upright. On a camera's
    // picture the face is looked for on a small copy first, a larger one only where the small one shows
    // none, and the padded copies, larger still, only after the turns.
    const int turns[] = {shown, Normalized(shown + 1), Normalized(shown + 3), Normalized(shown + 2)};
    const int fineFactor = FactorFor(longer, DetectorSide);
    const int coarseFactor = longer >= CoarseFromSide ? FactorFor(longer, CoarseDetectorSide) : fineFactor;
    const auto padOf = [&](int factor) { return static_cast<int>(std::lround(FacePadShare * longer / factor)); };
    std::vector<std::optional<Detection>> detections;
    const GreyCopy coarse(picture, coarseFactor);
    // The shown turn alone first: the operator has most often stood the face upright.
    std::vector<std::function<GreyCopy()>> makers = {[&] { return GreyCopy(coarse, shown, 0); }};
    if (const Detection* found = FirstWithFace(makers, {0.0}, detections))
        return EyesOfFace(picture, quarterTurns, found->copy, found->face, found->padPixels);
    makers.clear();
    for (int turn : {turns[1], turns[2], turns[3]})
        makers.push_back([&, turn] { return GreyCopy(coarse, turn, 0); });
    if (const Detection* found = FirstWithFace(makers, std::vector<double>(3, 0.0), detections))
        return EyesOfFace(picture, quarterTurns, found->copy, found->face, found->padPixels);

    // The coarse copy padded, then the finer copy at every turn.
    std::optional<GreyCopy> fine;
    if (fineFactor != coarseFactor)
        fine.emplace(picture, fineFactor);
    makers = {[&] { return GreyCopy(coarse, shown, padOf(coarseFactor)); }};
    std::vector<double> pads = {static_cast<double>(padOf(coarseFactor)) * coarseFactor};
    if (fine)
        for (int turn : turns) {
            makers.push_back([&, turn] { return GreyCopy(*fine, turn, 0); });
            pads.push_back(0.0);
        }
    if (const Detection* found = FirstWithFace(makers, pads, detections))
        return EyesOfFace(picture, quarterTurns, found->copy, found->face, found->padPixels);

    // The finer copy padded; then the picture searched for the eyes alone.
    if (fine) {
        makers = {[&] { return GreyCopy(*fine, shown, padOf(fineFactor)); }};
        pads = {static_cast<double>(padOf(fineFactor)) * fineFactor};
        if (const Detection* found = FirstWithFace(makers, pads, detections))
            return EyesOfFace(picture, quarterTurns, found->copy, found->face, found->padPixels);
    }
    const double low = FramedEyesLow * longer / PairDistanceHigh, high = FramedEyesHigh * longer / PairDistanceLow;
    const GreyCopy alone(picture, CandidateFactor(low));
    EyePair answer;
    for (int turn : {shown, Normalized(shown + 1)})
        if (EyesAlone(picture, quarterTurns, alone, turn, low, high, answer))
            return answer;
    return answer;
}
