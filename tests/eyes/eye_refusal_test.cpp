// Pictures with no eye to find near the click, or one that must not be trusted: every search is refused,
// and none answers a point far from a true centre ("confidently wrong").
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "eye_cases.h"
#include "eyes/eye_finder.h"
#include "tests/support/refusal_names.h"

namespace {

// An answer this far from every true centre would put a wrong mark where the user trusts it.
constexpr double ConfidentlyWrong = 2.0;
constexpr double Radius = 30.0;
constexpr int Size = 260;

struct RefusalCase {
    std::string name;
    // Draws the scene on a picture of Size x Size and says where to click; the true centres, if any.
    std::function<void(FaceScene&, Point&, std::vector<Point>&)> draw;
    // The reason expected, or None for any reason.
    EyeRefusal reason = EyeRefusal::None;
    double expected = Radius;
    bool measured = false;
};

EyeLook OpenEye(Point pupil) {
    EyeLook eye = EyeAt(pupil.x, pupil.y, Radius, 0.9, -0.6);
    eye.catchlightX = pupil.x + 6.0;
    eye.catchlightY = pupil.y - 6.0;
    eye.catchlightRadius = 2.5;
    return eye;
}

// Where each case's eye or feature is drawn: no simple fraction of a pixel.
const Point Middle = {130.4, 131.7};

std::vector<RefusalCase> RefusalCases() {
    const Point middle = Middle;
    return {
        {"skin only", [=](FaceScene&, Point& click, std::vector<Point>&) { click = middle; }},
        {"an eyebrow",
         [=](FaceScene& scene, Point& click, std::vector<Point>&) {
             scene.brows.push_back({middle.x, middle.y, 2.6 * Radius, 0.45 * Radius});
             click = {middle.x + 0.3 * Radius, middle.y - 0.2 * Radius};
         }},
        {"a spectacle rim",
         [=](FaceScene& scene, Point& click, std::vector<Point>&) {
             scene.rims.push_back({middle.x, middle.y - 1.75 * Radius, 3.0 * Radius, 1.75 * Radius, 0.22 * Radius});
             click = {middle.x + 0.4 * Radius, middle.y};
         }},
        {"a spectacle rim's corner",
         [=](FaceScene& scene, Point& click, std::vector<Point>&) {
             scene.rims.push_back(
                 {middle.x + 2.4 * Radius, middle.y - 1.2 * Radius, 3.0 * Radius, 1.75 * Radius, 0.22 * Radius});
             click = {middle.x - 0.2 * Radius, middle.y - 0.5 * Radius};
         }},
        {"a closed eye",
         [=](FaceScene& scene, Point& click, std::vector<Point>&) {
             EyeLook eye = OpenEye(middle);
             eye.upperCover = eye.lowerCover = 0.5;
             scene.eyes.push_back(eye);
             scene.brows.push_back({middle.x, middle.y - 1.9 * Radius, 2.6 * Radius, 0.45 * Radius});
             click = middle;
         }},
        {"an eye cut by the picture's edge",
         [=](FaceScene& scene, Point& click, std::vector<Point>& truth) {
             const Point pupil = {0.8 * Radius + 0.3, middle.y};
             scene.eyes.push_back(OpenEye(pupil));
             truth.push_back(pupil);
             click = pupil;
         },
         EyeRefusal::OutsidePicture},
        {"a bright pupil",
         [=](FaceScene& scene, Point& click, std::vector<Point>& truth) {
             EyeLook eye = OpenEye(middle);
             eye.iris = DarkBrownIris;
             eye.pupil = RedEyePupil;
             scene.eyes.push_back(eye);
             truth.push_back(middle);
             click = {middle.x + 0.3 * Radius, middle.y + 0.2 * Radius};
         },
         EyeRefusal::WrongPolarity},
        {"an iris other than the other eye's",
         [=](FaceScene& scene, Point& click, std::vector<Point>& truth) {
             scene.eyes.push_back(OpenEye(middle));
             truth.push_back(middle);
             click = middle;
         },
         EyeRefusal::DisagreesWithOtherEye, 1.12 * Radius, true},
    };
}

TEST(EyeFinderRefusal, RefusesWhereNoEyeCanBeTrustedAndIsNeverConfidentlyWrong) {
    const Degradation cameras[] = {{0.0, 0.0, 1, 0}, {0.8, 3.0, 1, 0}, {1.2, 6.0, 1, 75}};
    int confidentlyWrong = 0;
    unsigned seed = 1;
    std::printf("%-36s  %-9s  reasons\n", "case", "refused");
    for (const RefusalCase& refusal : RefusalCases()) {
        int searches = 0, refused = 0;
        std::string reasons;
        for (const Degradation& camera : cameras) {
            FaceScene scene;
            scene.width = scene.height = Size;
            Point click;
            std::vector<Point> truth;
            refusal.draw(scene, click, truth);
            Degradation shot = camera;
            shot.seed = seed++;
            const DrawnEye drawn = {Render(scene, shot), click, click};
            ASSERT_FALSE(drawn.picture.bytes.empty());
            for (View view : {View::Upright, View::Turned, View::OtherEye}) {
                Point seenClick = click;
                const DrawnEye seen = Viewed(drawn, view, seenClick);
                SCOPED_TRACE(refusal.name + ", " + ViewName(view));
                EyeSearch search = SearchAt(seenClick, refusal.expected, view);
                search.irisRadiusMeasured = refusal.measured;
                const EyeFinding found = FindEye(seen.picture.Rows(), search);
                ++searches;
                const std::string reason = ReasonName(found.refusal);
                if (reasons.find(reason) == std::string::npos)
                    reasons += (reasons.empty() ? "" : ", ") + reason;
                if (found.refusal != EyeRefusal::None) {
                    ++refused;
                    if (refusal.reason != EyeRefusal::None) {
                        EXPECT_EQ(ReasonName(found.refusal), ReasonName(refusal.reason));
                    }
                    continue;
                }
                ADD_FAILURE() << "answered " << found.x << ", " << found.y;
                bool nearTruth = false;
                for (Point centre : truth) {
                    const Point seenCentre = ViewedPoint(drawn.picture, view, centre);
                    nearTruth =
                        nearTruth || std::hypot(found.x - seenCentre.x, found.y - seenCentre.y) <= ConfidentlyWrong;
                }
                if (!nearTruth)
                    ++confidentlyWrong;
            }
        }
        std::printf("%-36s  %3d of %-2d  %s\n", refusal.name.c_str(), refused, searches, reasons.c_str());
    }
    std::printf("confidently wrong: %d\n", confidentlyWrong);
    EXPECT_EQ(confidentlyWrong, 0);
}

} // namespace
