// The pupil's centre found on drawn eyes whose centres are known: a table over what real eyes and
// cameras vary, each eye clicked anywhere within half an iris radius of its pupil, upright, turned and
// as the other eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "eye_cases.h"
#include "eyes/eye_finder.h"

namespace {

// What the marks are for: the pupil's centre to half a picture pixel.
constexpr double PupilTolerance = 0.5;
// Clicks anywhere on the iris near the pupil give one answer, not one per click.
constexpr double ClickSpread = 0.2;
// The other eye's search trusts this eye's iris radius within 6 %, of which the two irises of a person
// take up to 3 %: each measurement keeps to 2 %.
constexpr double IrisRadiusTolerance = 0.02;

// Clicks from the pupil's centre, in iris radii: on it, and half a radius off in several directions.
const Point ClickOffsets[] = {{0.0, 0.0}, {0.5, 0.0}, {-0.35, -0.35}, {0.0, 0.5}, {0.3, -0.4}};

EyeCase Named(const char* name) {
    EyeCase c;
    c.name = name;
    return c;
}

std::vector<EyeCase> AccuracyCases() {
    std::vector<EyeCase> cases;
    const auto add = [&](const char* name, auto change) {
        EyeCase c = Named(name);
        change(c);
        cases.push_back(c);
    };
    const Degradation jpeg = {0.8, 3.0, 1, 75};
    add("brown", [](EyeCase&) {});
    add("dark brown", [](EyeCase& c) { c.iris = DarkBrownIris; });
    add("green", [](EyeCase& c) { c.iris = GreenIris; });
    add("light blue", [](EyeCase& c) { c.iris = LightBlueIris; });
    add("lids open", [](EyeCase& c) { c.upperCover = c.lowerCover = 0.0; });
    add("lids 40 %, both", [](EyeCase& c) {
        c.upperCover = 0.25;
        c.lowerCover = 0.15;
    });
    add("lids 40 %, upper", [](EyeCase& c) {
        c.upperCover = 0.4;
        c.lowerCover = 0.0;
    });
    add("lashes over the iris", [](EyeCase& c) { c.lashes = 40; });
    add("no catchlight", [](EyeCase& c) { c.catchlight = Catchlight::None; });
    add("catchlight beside pupil", [](EyeCase& c) { c.catchlight = Catchlight::BesidePupil; });
    add("catchlight in pupil", [](EyeCase& c) { c.catchlight = Catchlight::InPupil; });
    add("sharp", [](EyeCase& c) { c.camera = {0.0, 0.0, 1, 0}; });
    add("blur 2 px", [](EyeCase& c) { c.camera.blur = 2.0; });
    add("blur 2 px, noise 5", [](EyeCase& c) { c.camera = {2.0, 5.0, 1, 0}; });
    add("noise 8", [](EyeCase& c) { c.camera.noise = 8.0; });
    add("JPEG 90", [](EyeCase& c) { c.camera.jpegQuality = 90; });
    add("JPEG 75", [&](EyeCase& c) { c.camera = jpeg; });
    add("JPEG 50, noise 5", [](EyeCase& c) { c.camera = {0.8, 5.0, 1, 50}; });
    add("pupil 0.1 r off", [](EyeCase& c) {
        c.pupilOffsetX = -0.1;
        c.pupilOffsetY = 0.06;
    });
    add("small pupil", [](EyeCase& c) { c.pupilShare = 0.2; });
    add("large pupil", [](EyeCase& c) { c.pupilShare = 0.55; });
    add("spectacles", [](EyeCase& c) { c.spectacles = true; });
    add("small iris", [](EyeCase& c) { c.irisRadius = 18.0; });
    add("large iris", [](EyeCase& c) { c.irisRadius = 60.0; });
    add("larger iris, reduced search", [](EyeCase& c) { c.irisRadius = 95.0; });
    add("dark brown, lids 40 %, lashes, JPEG 75", [&](EyeCase& c) {
        c.iris = DarkBrownIris;
        c.upperCover = 0.25;
        c.lowerCover = 0.15;
        c.lashes = 40;
        c.camera = jpeg;
    });
    add("light blue, spectacles, blur 2 px, JPEG 75", [&](EyeCase& c) {
        c.iris = LightBlueIris;
        c.spectacles = true;
        c.camera = jpeg;
        c.camera.blur = 2.0;
    });
    add("dark brown, spectacles, pupil off, catchlight beside, noise 6, JPEG 60", [](EyeCase& c) {
        c.iris = DarkBrownIris;
        c.spectacles = true;
        c.pupilOffsetX = 0.08;
        c.pupilOffsetY = 0.05;
        c.catchlight = Catchlight::BesidePupil;
        c.camera = {1.2, 6.0, 1, 60};
    });
    return cases;
}

struct Errors {
    std::vector<double> horizontal;
    std::vector<double> vertical;
};

double Quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(std::ceil(share * values.size())) - 1];
}

void PrintTable(const Errors& errors) {
    std::printf("pupil centre error over %zu searches, picture pixels:\n", errors.horizontal.size());
    std::printf("              median    95th pct  largest\n");
    for (const auto& [name, values] :
         {std::pair{"horizontal", &errors.horizontal}, std::pair{"vertical", &errors.vertical}})
        std::printf("  %-10s  %8.3f  %8.3f  %8.3f\n", name, Quantile(*values, 0.5), Quantile(*values, 0.95),
                    Quantile(*values, 1.0));
}

TEST(EyeFinderAccuracy, FindsThePupilsCentreWithinHalfAPixelFromAnyClickOnTheIris) {
    Errors errors;
    double worstRadius = 0.0;
    unsigned seed = 1;
    for (const EyeCase& eyeCase : AccuracyCases()) {
        const DrawnEye drawn = DrawEye(eyeCase, seed++);
        ASSERT_FALSE(drawn.picture.bytes.empty()) << eyeCase.name;
        // The estimate from the picture's size is never exact: here it is 8 % too large.
        const double estimate = 1.08 * eyeCase.irisRadius;
        double worst = 0.0;
        for (View view : {View::Upright, View::Turned, View::OtherEye}) {
            std::vector<Point> answers;
            for (const Point& offset : ClickOffsets) {
                Point click = {drawn.pupil.x + offset.x * eyeCase.irisRadius,
                               drawn.pupil.y + offset.y * eyeCase.irisRadius};
                const DrawnEye seen = Viewed(drawn, view, click);
                SCOPED_TRACE(eyeCase.name + ", " + ViewName(view) + ", click " + std::to_string(offset.x) + " " +
                             std::to_string(offset.y));
                const EyeFinding found = FindEye(seen.picture.Rows(), SearchAt(click, estimate, view));
                ASSERT_EQ(found.refusal, EyeRefusal::None);
                EXPECT_EQ(found.circle, EyeCircle::Pupil);
                const double dx = found.x - seen.pupil.x, dy = found.y - seen.pupil.y;
                EXPECT_LE(std::fabs(dx), PupilTolerance);
                EXPECT_LE(std::fabs(dy), PupilTolerance);
                const double radiusError = std::fabs(found.irisRadius / eyeCase.irisRadius - 1.0);
                EXPECT_LE(radiusError, IrisRadiusTolerance);
                worstRadius = std::max(worstRadius, radiusError);
                // Horizontal and vertical of the face, whichever way the picture is turned.
                errors.horizontal.push_back(std::fabs(view == View::Turned ? dy : dx));
                errors.vertical.push_back(std::fabs(view == View::Turned ? dx : dy));
                worst = std::max(worst, std::hypot(dx, dy));
                for (const Point& answer : answers)
                    EXPECT_LE(std::hypot(found.x - answer.x, found.y - answer.y), ClickSpread);
                answers.push_back({found.x, found.y});
            }
        }
        std::printf("  %-70s largest %.3f px\n", eyeCase.name.c_str(), worst);
    }
    PrintTable(errors);
    std::printf("iris radius: largest error %.2f %%\n", 100.0 * worstRadius);
}

// Where the pupil's rim cannot be told from the iris (a pupil as dark as the iris around it), the answer is
// the iris's centre, said to be so; blurred so far that the pupil's rim scatters, it is either the
// pupil's centre within the table's tolerance or the iris's, said to be so.
TEST(EyeFinderAccuracy, AnswersTheIrissCentreWhereThePupilsRimIsNotFoundWithConfidence) {
    EyeCase hidden;
    hidden.name = "pupil as dark as the iris";
    hidden.iris = DarkBrownIris;
    EyeCase blurred;
    blurred.name = "blur of a tenth of the iris's radius";
    blurred.camera = {3.0, 5.0, 1, 0};
    unsigned seed = 40;
    for (const EyeCase& eyeCase : {hidden, blurred}) {
        EyeCase drawnCase = eyeCase;
        DrawnEye drawn = DrawEye(drawnCase, seed++);
        if (eyeCase.name == hidden.name) {
            // Drawn again with the pupil in the iris's own colour.
            FaceScene scene;
            scene.width = drawn.picture.width;
            scene.height = drawn.picture.height;
            EyeLook eye = EyeAt(drawn.pupil.x, drawn.pupil.y, eyeCase.irisRadius, drawn.iris.x - drawn.pupil.x,
                                drawn.iris.y - drawn.pupil.y);
            eye.iris = eye.pupil = DarkBrownIris;
            scene.eyes.push_back(eye);
            drawn.picture = Render(scene, eyeCase.camera);
        }
        for (View view : {View::Upright, View::Turned, View::OtherEye}) {
            for (const Point& offset : ClickOffsets) {
                Point click = {drawn.pupil.x + offset.x * eyeCase.irisRadius,
                               drawn.pupil.y + offset.y * eyeCase.irisRadius};
                const DrawnEye seen = Viewed(drawn, view, click);
                SCOPED_TRACE(eyeCase.name + ", " + ViewName(view));
                const EyeFinding found = FindEye(seen.picture.Rows(), SearchAt(click, eyeCase.irisRadius, view));
                ASSERT_EQ(found.refusal, EyeRefusal::None);
                const Point truth = found.circle == EyeCircle::Pupil ? seen.pupil : seen.iris;
                if (eyeCase.name == hidden.name) {
                    EXPECT_EQ(found.circle, EyeCircle::Iris);
                }
                if (found.circle == EyeCircle::Iris) {
                    EXPECT_EQ(found.x, found.irisX);
                    EXPECT_EQ(found.y, found.irisY);
                    EXPECT_EQ(found.radius, found.irisRadius);
                }
                EXPECT_LE(std::hypot(found.x - truth.x, found.y - truth.y), PupilTolerance);
            }
        }
    }
}

// Looks that real photographs showed and the first renders lacked, each where the finder once failed:
// every click a person gives (up to 0.3 iris radii off) answered, on the circle the case allows, to half
// a pixel of that circle's centre.
const Point NearClickOffsets[] = {{0.0, 0.0}, {0.3, 0.0}, {-0.21, -0.21}, {0.0, 0.3}, {0.18, -0.24}};
enum class Answer { Pupil, Iris, Either };

struct LookCase {
    EyeCase eye;
    Answer answer;
    // How far the answer may lie from its circle's centre, in iris radii; 0: PupilTolerance.
    double tolerance = 0.0;
};

std::vector<LookCase> RealFaceLooks() {
    std::vector<LookCase> cases;
    const auto add = [&](const char* name, Answer answer, auto change, double tolerance = 0.0) {
        LookCase c{Named(name), answer, tolerance};
        change(c.eye);
        cases.push_back(c);
    };
    // A reflection over half the iris lightens the limbus's inner side there and moves its edges: the
    // iris's centre holds to this share of its radius (the real photographs allow 0.15).
    const double underReflection = 0.03;
    // The pupil drawn in the iris's own colour: nothing but the iris to find.
    const auto hiddenPupil = [](EyeLook& eye) { eye.pupil = eye.iris; };
    add("grey-blue, a ring flash's catchlights along the pupil's upper rim", Answer::Pupil, [](EyeCase& c) {
        c.iris = GreyBlueIris;
        c.upperCover = 0.2;
        c.lowerCover = 0.1;
        c.catchlight = Catchlight::None;
        c.look = [](EyeLook& eye) {
            for (int i = 0; i < 7; ++i) {
                const double angle = -2.7 + 2.26 * i / 6.0;
                eye.glints.push_back({eye.pupilX + eye.pupilRadius * std::cos(angle),
                                      eye.pupilY + eye.pupilRadius * std::sin(angle), 0.05 * eye.irisRadius});
            }
        };
    });
    add("near-black iris, a window's catchlight over the pupil", Answer::Iris, [&](EyeCase& c) {
        c.iris = DarkBrownIris;
        c.catchlight = Catchlight::None;
        c.look = [&](EyeLook& eye) {
            hiddenPupil(eye);
            // A window's frame: four bars round its panes.
            const double r = eye.irisRadius, x = eye.pupilX - 0.2 * r, y = eye.pupilY - 0.25 * r;
            const double w = 0.4 * r, h = 0.5 * r, bar = 0.06 * r, light = 160.0;
            eye.reflections.push_back({x, y, x + w, y, bar, light});
            eye.reflections.push_back({x, y + h, x + w, y + h, bar, light});
            eye.reflections.push_back({x, y, x, y + h, bar, light});
            eye.reflections.push_back({x + w, y, x + w, y + h, bar, light});
        };
    });
    add("dark brown, no pupil to see, a window over the iris's lower half and a streak across", Answer::Iris,
        [&](EyeCase& c) {
            c.iris = DarkBrownIris;
            c.catchlight = Catchlight::None;
            c.look = [&](EyeLook& eye) {
                hiddenPupil(eye);
                const double r = eye.irisRadius, x = eye.irisX, y = eye.irisY;
                eye.reflections.push_back({x - 0.9 * r, y + 0.5 * r, x + 0.9 * r, y + 0.5 * r, 0.6 * r, 45.0});
                eye.reflections.push_back({x - r, y - 0.35 * r, x + r, y + 0.05 * r, 0.04 * r, 90.0});
            };
        },
        underReflection);
    add("dark brown, no pupil to see, a darker collarette about the middle", Answer::Iris, [&](EyeCase& c) {
        c.iris = BrownIris;
        c.look = [&](EyeLook& eye) {
            hiddenPupil(eye);
            eye.collarette = 0.4;
        };
    });
    add("brown, no pupil to see, a dark freckle of a pupil's size off the iris's middle", Answer::Iris,
        [&](EyeCase& c) {
            c.look = [&](EyeLook& eye) {
                hiddenPupil(eye);
                const double r = eye.irisRadius;
                eye.freckles.push_back({eye.irisX + 0.22 * r, eye.irisY + 0.22 * r, 0.19 * r});
            };
        });
    add("soft-focus limbus, both lids over a quarter", Answer::Either, [](EyeCase& c) {
        c.upperCover = 0.25;
        c.lowerCover = 0.25;
        c.camera.blur = 1.5;
        c.look = [](EyeLook& eye) { eye.limbusSoftness = 0.2; };
    });
    add("a squint, the upper lid over 30 %", Answer::Pupil, [](EyeCase& c) {
        c.upperCover = 0.3;
        c.lowerCover = 0.15;
    });
    add("a tilted face, the eye's inner corner near the iris", Answer::Pupil, [](EyeCase& c) {
        c.look = [](EyeLook& eye) {
            eye.tilt = 0.2;
            eye.leftCorner = 1.35;
        };
    });
    return cases;
}

TEST(EyeFinderAccuracy, AnswersTheLooksOfRealFacesOnTheCircleItMayTrust) {
    unsigned seed = 60;
    for (const LookCase& look : RealFaceLooks()) {
        const EyeCase& eyeCase = look.eye;
        const DrawnEye drawn = DrawEye(eyeCase, seed++);
        ASSERT_FALSE(drawn.picture.bytes.empty()) << eyeCase.name;
        double worst = 0.0;
        for (View view : {View::Upright, View::Turned, View::OtherEye}) {
            for (const Point& offset : NearClickOffsets) {
                Point click = {drawn.pupil.x + offset.x * eyeCase.irisRadius,
                               drawn.pupil.y + offset.y * eyeCase.irisRadius};
                const DrawnEye seen = Viewed(drawn, view, click);
                SCOPED_TRACE(eyeCase.name + ", " + ViewName(view) + ", click " + std::to_string(offset.x) + " " +
                             std::to_string(offset.y));
                const EyeFinding found = FindEye(seen.picture.Rows(), SearchAt(click, eyeCase.irisRadius, view));
                ASSERT_EQ(found.refusal, EyeRefusal::None);
                if (look.answer == Answer::Pupil) {
                    EXPECT_EQ(found.circle, EyeCircle::Pupil);
                }
                if (look.answer == Answer::Iris) {
                    EXPECT_EQ(found.circle, EyeCircle::Iris);
                }
                const Point truth = found.circle == EyeCircle::Pupil ? seen.pupil : seen.iris;
                const double error = std::hypot(found.x - truth.x, found.y - truth.y);
                EXPECT_LE(error, look.tolerance > 0.0 ? look.tolerance * eyeCase.irisRadius : PupilTolerance);
                worst = std::max(worst, error);
            }
        }
        std::printf("  %-80s largest %.3f px\n", eyeCase.name.c_str(), worst);
    }
}

// A camera-sized face, the irises light grey-blue under upper lids over a third of them, behind a
// spectacle frame, blurred 2 pixels and compressed hard: answered as a dark brown iris is, both eyes from
// nine clicks each, the second with the first's radius.
TEST(EyeFinderAccuracy, AnswersALightIrisUnderAHeavyLidBehindSpectaclesOnACameraSizedFace) {
    const int width = 6000, height = 4000;
    const double radius = EstimatedIrisRadius(width, height);
    const Point pupils[] = {{2471.37, 1893.62}, {3528.81, 1902.15}};
    FaceScene scene = FaceWithEyes(width, height, pupils[0], pupils[1], radius);
    for (EyeLook& eye : scene.eyes) {
        eye.iris = GreyBlueIris;
        eye.upperCover = 0.33;
        scene.rims.push_back({eye.irisX + 0.4 * radius, eye.irisY + 0.15 * radius, 3.0 * radius, 1.75 * radius,
                              0.22 * radius});
    }
    const EyePicture face = Render(scene, {2.0, 3.0, 9, 75});
    ASSERT_FALSE(face.bytes.empty());
    EyeSearch search;
    search.irisRadius = radius;
    double worst = 0.0;
    for (const Point& pupil : pupils) {
        double measured = 0.0;
        for (int i = 0; i < 9; ++i) {
            const double angle = i * 3.14159265358979323846 / 4.0, reach = i == 0 ? 0.0 : 0.3 * radius;
            search.x = pupil.x + reach * std::cos(angle);
            search.y = pupil.y + reach * std::sin(angle);
            SCOPED_TRACE(i);
            const EyeFinding found = FindEye(face.Rows(), search);
            ASSERT_EQ(found.refusal, EyeRefusal::None);
            EXPECT_EQ(found.circle, EyeCircle::Pupil);
            const double error = std::hypot(found.x - pupil.x, found.y - pupil.y);
            EXPECT_LE(error, PupilTolerance);
            worst = std::max(worst, error);
            measured = found.irisRadius;
        }
        search.irisRadius = measured;
        search.irisRadiusMeasured = true;
    }
    std::printf("light grey-blue iris, heavy lid, spectacles, blur 2 px, JPEG 75, 6000x4000: largest %.3f px\n",
                worst);
}

// After the first eye the search takes its iris's radius: an iris of that size is found; the estimate
// from the picture's size may be off by a quarter either way.
TEST(EyeFinderAccuracy, TakesTheOtherEyesRadiusOrAnEstimateOffByAQuarter) {
    const struct {
        double expected;
        bool measured;
    } searches[] = {{1.0, true}, {1.04, true}, {0.96, true}, {0.78, false}, {1.25, false}};
    EyeCase eyeCase;
    eyeCase.name = "brown";
    const DrawnEye drawn = DrawEye(eyeCase, 50);
    for (const auto& search : searches) {
        SCOPED_TRACE(search.expected);
        EyeSearch eyeSearch = SearchAt({drawn.pupil.x + 0.2 * eyeCase.irisRadius, drawn.pupil.y},
                                       search.expected * eyeCase.irisRadius, View::Upright);
        eyeSearch.irisRadiusMeasured = search.measured;
        const EyeFinding found = FindEye(drawn.picture.Rows(), eyeSearch);
        ASSERT_EQ(found.refusal, EyeRefusal::None);
        EXPECT_EQ(found.circle, EyeCircle::Pupil);
        EXPECT_LE(std::hypot(found.x - drawn.pupil.x, found.y - drawn.pupil.y), PupilTolerance);
        EXPECT_NEAR(found.irisRadius, eyeCase.irisRadius, 0.02 * eyeCase.irisRadius);
    }
}

// A whole face as a measuring camera takes it, searched with the radius estimated from the picture's size
// and, for the second eye, with the first eye's: both pupils, from clicks 0.3 iris radii off.
TEST(EyeFinderAccuracy, FindsBothPupilsOfAFaceWithTheEstimateAndThenTheFirstEyesRadius) {
    const int width = 1800, height = 1200;
    const double radius = EstimatedIrisRadius(width, height);
    const Point pupils[] = {{741.63, 566.28}, {1059.17, 571.81}};
    const EyePicture face = Render(FaceWithEyes(width, height, pupils[0], pupils[1], radius), {1.0, 3.0, 5, 85});
    ASSERT_FALSE(face.bytes.empty());
    EyeSearch search;
    search.irisRadius = radius;
    for (const Point& pupil : pupils) {
        search.x = pupil.x - 0.2 * radius;
        search.y = pupil.y + 0.22 * radius;
        const EyeFinding found = FindEye(face.Rows(), search);
        ASSERT_EQ(found.refusal, EyeRefusal::None);
        EXPECT_EQ(found.circle, EyeCircle::Pupil);
        EXPECT_LE(std::hypot(found.x - pupil.x, found.y - pupil.y), PupilTolerance);
        search.irisRadius = found.irisRadius;
        search.irisRadiusMeasured = true;
    }
}

} // namespace
