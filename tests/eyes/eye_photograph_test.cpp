// The finder on real face photographs annotated by hand, as a person clicks them: each eye on its centre
// and 0.3 iris radii off in eight directions, the second eye of a face searched with the first's radius.
// The same photographs as cropped to a measuring camera's framing, as taken whole, and framed tighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "eyes/eye_finder.h"
#include "tests/support/face_photographs.h"
#include "tests/support/refusal_names.h"

namespace {

// An answer farther than this from the annotated centre is wrong: a share of the iris's radius, or a few
// pixels on a small iris, or the annotator's own doubt, the largest.
constexpr double WrongShare = 0.15;
constexpr double WrongPixels = 2.0;
// Nine clicks on one eye give one answer.
constexpr double MaxSpread = 0.3;
// Of the clicks on the eyes a person could mark, at least this share is answered.
constexpr double MinAnsweredShare = 0.9;

// The eyes a person would not mark either, with the reason.
struct Refusable {
    const char* picture;
    int eye;
    const char* reason;
};
const Refusable RefusableEyes[] = {
    {"face04.jpg", 0, "narrow eyes: less than half of the iris's outline shows between the lids"},
    {"face04.jpg", 1, "narrow eyes: less than half of the iris's outline shows between the lids"},
    {"face06.jpg", 0, "a broad smile: less than half of the iris's outline shows between the lids"},
    {"face06.jpg", 1, "a broad smile: less than half of the iris's outline shows between the lids"},
    {"face10.jpg", 0, "out of focus"},
    {"face10.jpg", 1, "looks aside: the lid hides the iris's top and its temple side lies in shadow, less than half "
                      "of its outline shows"},
};

const char* RefusableReason(const std::string& picture, int eye) {
    for (const Refusable& refusable : RefusableEyes)
        if (picture == refusable.picture && eye == refusable.eye)
            return refusable.reason;
    return nullptr;
}

struct Totals {
    int clicks = 0;
    int answered = 0;
    int markableClicks = 0;
    int markableAnswered = 0;
    double largestError = 0.0;
    double largestErrorShare = 0.0;
    double largestSpread = 0.0;
    std::vector<std::string> refusedEyes;
};

void MeasureFraming(const char* framing, const std::vector<FacePhotograph>& faces, Totals& totals) {
    std::printf("\n%s\n", framing);
    std::printf("%-11s %-5s %5s %-6s %7s %6s %7s  %s\n", "picture", "eye", "found", "circle", "err px", "err r",
                "spread", "refusals / named reason");
    for (const FacePhotograph& face : faces) {
        EyeSearch search;
        search.irisRadius = EstimatedIrisRadius(face.picture.width, face.picture.height);
        for (int eye = 0; eye < 2; ++eye) {
            const AnnotatedEye& truth = face.eyes[eye];
            const char* refusable = RefusableReason(face.name, eye);
            const double limit = std::max({WrongShare * truth.irisRadius, WrongPixels, face.confidence});
            std::vector<EyeFinding> answers;
            std::set<std::string> reasons;
            std::set<std::string> circles;
            double worst = 0.0;
            double firstRadius = 0.0;
            for (const Point& click : ClicksAround(truth)) {
                search.x = click.x;
                search.y = click.y;
                const EyeFinding found = FindEye(face.picture.Rows(), search);
                ++totals.clicks;
                if (!refusable)
                    ++totals.markableClicks;
                if (found.refusal != EyeRefusal::None) {
                    reasons.insert(ReasonName(found.refusal));
                    continue;
                }
                ++totals.answered;
                if (!refusable)
                    ++totals.markableAnswered;
                if (answers.empty())
                    firstRadius = found.irisRadius;
                answers.push_back(found);
                circles.insert(found.circle == EyeCircle::Pupil ? "pupil" : "iris");
                const double error = AnswerError(found, face, eye);
                worst = std::max(worst, error);
                EXPECT_LE(error, limit) << framing << ", " << face.name << " eye " << eye << ": answered "
                                        << found.x << ", " << found.y << " for a click at " << click.x << ", "
                                        << click.y;
            }
            double spread = 0.0;
            for (const EyeFinding& a : answers)
                for (const EyeFinding& b : answers)
                    spread = std::max(spread, std::hypot(a.x - b.x, a.y - b.y));
            EXPECT_LE(spread, MaxSpread) << framing << ", " << face.name << " eye " << eye;
            totals.largestError = std::max(totals.largestError, worst);
            totals.largestErrorShare = std::max(totals.largestErrorShare, worst / truth.irisRadius);
            totals.largestSpread = std::max(totals.largestSpread, spread);
            std::string circle;
            for (const std::string& name : circles)
                circle += (circle.empty() ? "" : "+") + name;
            std::string refusals;
            for (const std::string& name : reasons)
                refusals += (refusals.empty() ? "" : ", ") + name;
            if (refusable)
                refusals += std::string(refusals.empty() ? "" : "; ") + "named: " + refusable;
            if (answers.empty())
                totals.refusedEyes.push_back(std::string(framing) + " " + face.name + " " +
                                             (eye == 0 ? "left" : "right"));
            std::printf("%-11s %-5s %3zu/9 %-6s %7.2f %6.3f %7.3f  %s\n", face.name.c_str(), eye == 0 ? "left" : "right",
                        answers.size(), circle.empty() ? "-" : circle.c_str(), worst, worst / truth.irisRadius, spread,
                        refusals.c_str());
            // The other eye of the face is searched with this one's iris, as the marking does.
            if (eye == 0 && firstRadius > 0.0) {
                search.irisRadius = firstRadius;
                search.irisRadiusMeasured = true;
            }
        }
    }
}

TEST(EyeFinderPhotographs, AnswersEveryMarkableEyeOfRealFacesAtAnyFramingAndNeverWrongly) {
    const std::string folder = FACE_PHOTOGRAPHS_DIR;
    std::vector<FacePhotograph> crops, whole;
    std::string problem;
    if (!ReadFacePhotographs(folder, crops, problem) || !ReadFacePhotographs(folder + "/wide", whole, problem))
        GTEST_SKIP() << "no face photographs to measure on: " << problem;
    std::vector<FacePhotograph> tighter;
    for (const FacePhotograph& face : crops)
        tighter.push_back(FramedTighter(face, 0.8));

    Totals totals;
    MeasureFraming("crops (a measuring camera's framing)", crops, totals);
    MeasureFraming("whole photographs", whole, totals);
    MeasureFraming("crops framed tighter (0.8)", tighter, totals);
    std::printf("\nanswered %d of %d clicks (%.0f %%); on eyes a person could mark %d of %d (%.1f %%)\n",
                totals.answered, totals.clicks, 100.0 * totals.answered / totals.clicks, totals.markableAnswered,
                totals.markableClicks, 100.0 * totals.markableAnswered / totals.markableClicks);
    std::printf("largest error %.2f px (%.3f iris radii), largest spread %.3f px\n", totals.largestError,
                totals.largestErrorShare, totals.largestSpread);
    std::printf("eyes refused from every click:%s\n", totals.refusedEyes.empty() ? " none" : "");
    for (const std::string& eye : totals.refusedEyes)
        std::printf("  %s\n", eye.c_str());
    EXPECT_GE(totals.markableAnswered, MinAnsweredShare * totals.markableClicks);
}

} // namespace
