// Both eyes found on rendered faces whose centres are known exactly, with and without spectacles, and
// nothing proposed where a picture holds no pair of eyes a face could have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "eyes/eye_pair.h"
#include "tests/support/eye_picture.h"

namespace {

constexpr int Width = 1600;
constexpr int Height = 1200;
constexpr double Radius = 44.0;
// The pupils 10.9 radii apart, as an adult's are; the face a little rolled, the pupils between pixels.
const Point Left = {560.37, 571.62};
const Point Right = {1038.81, 592.29};
const Degradation Camera = {1.2, 2.0, 7, 90};
// A proposal farther than this from the pupil's centre is wrong.
constexpr double WrongShare = 0.15;

struct ProposedCase {
    std::string name;
    std::function<void(FaceScene&)> dress;
};

void Spectacles(FaceScene& scene, double thickness) {
    for (const EyeLook& eye : std::vector<EyeLook>(scene.eyes))
        scene.rims.push_back({eye.irisX, eye.irisY - 0.3 * Radius, 2.8 * Radius, 1.9 * Radius, thickness * Radius});
}

TEST(EyePairRendered, ProposesBothPupilsOfARenderedFaceWithOrWithoutSpectacles) {
    const std::vector<ProposedCase> cases = {
        {"brown irises", [](FaceScene&) {}},
        {"light blue irises", [](FaceScene& scene) {
             for (EyeLook& eye : scene.eyes)
                 eye.iris = LightBlueIris;
         }},
        {"thin spectacle rims", [](FaceScene& scene) { Spectacles(scene, 0.12); }},
        {"thick dark spectacle rims", [](FaceScene& scene) { Spectacles(scene, 0.35); }},
        {"rims over light irises under a heavy lid", [](FaceScene& scene) {
             for (EyeLook& eye : scene.eyes) {
                 eye.iris = LightBlueIris;
                 eye.upperCover = 0.3;
             }
             Spectacles(scene, 0.25);
         }},
    };
    for (const ProposedCase& one : cases) {
        FaceScene scene = FaceWithEyes(Width, Height, Left, Right, Radius);
        one.dress(scene);
        const EyePicture picture = Render(scene, Camera);
        const EyePair pair = FindEyePair(picture.Rows(), 0);
        ASSERT_EQ(pair.refusal, EyePairRefusal::None) << one.name;
        const Point truth[2] = {Left, Right};
        for (int eye = 0; eye < 2; ++eye)
            EXPECT_LE(std::hypot(pair.eyes[eye].x - truth[eye].x, pair.eyes[eye].y - truth[eye].y), WrongShare * Radius)
                << one.name << ", eye " << eye << " proposed at " << pair.eyes[eye].x << ", " << pair.eyes[eye].y;
    }
}

struct NothingCase {
    std::string name;
    std::function<EyePicture()> picture;
};

// A page of text: lines of dark letters, each a few strokes, on white paper.
EyePicture PageOfText() {
    FaceScene paper;
    paper.width = Width;
    paper.height = Height;
    EyePicture page = Render(paper, Camera);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const int line = y % 60, letter = x % 34;
            const bool ink = line >= 20 && line < 48 && letter < 24 &&
                             (letter < 5 || letter >= 19 || line < 25 || (line >= 32 && line < 37) || line >= 43) &&
                             (x / 34 + y / 60) % 7 != 0;
            std::uint8_t* pixel = page.bytes.data() + y * page.stride + 3 * x;
            pixel[0] = pixel[1] = pixel[2] = ink ? 30 : 235;
        }
    return page;
}

// A table's tiles: dark squares of the size of an eye's iris on a light grout, in rows.
EyePicture TablePattern() {
    EyePicture table = PageOfText();
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool tile = (x % 120) >= 10 && (y % 120) >= 10 && ((x / 120 + y / 120) % 2 == 0);
            std::uint8_t* pixel = table.bytes.data() + y * table.stride + 3 * x;
            pixel[0] = tile ? 60 : 210;
            pixel[1] = tile ? 70 : 215;
            pixel[2] = tile ? 90 : 220;
        }
    return table;
}

TEST(EyePairRendered, ProposesNothingOnAPictureWithoutAPairOfEyes) {
    const auto face = [](std::function<void(FaceScene&)> change) {
        return [change] {
            FaceScene scene = FaceWithEyes(Width, Height, Left, Right, Radius);
            change(scene);
            return Render(scene, Camera);
        };
    };
    const std::vector<NothingCase> cases = {
        {"a plain wall", face([](FaceScene& scene) {
             scene.eyes.clear();
             scene.brows.clear();
         })},
        {"one eye", face([](FaceScene& scene) {
             scene.eyes.pop_back();
             scene.brows.pop_back();
         })},
        {"both eyes closed", face([](FaceScene& scene) {
             for (EyeLook& eye : scene.eyes)
                 eye.upperCover = eye.lowerCover = 0.5;
         })},
        {"spectacles with no eyes behind them", face([](FaceScene& scene) {
             Spectacles(scene, 0.3);
             scene.eyes.clear();
         })},
        // Irises of an adult's size closer together than any face has them, and farther apart.
        {"eyes 6.8 radii apart", [] {
             return Render(FaceWithEyes(Width, Height, {600.4, 580.6}, {600.4 + 6.8 * Radius, 583.1}, Radius), Camera);
         }},
        {"eyes 15 radii apart", [] {
             return Render(FaceWithEyes(Width, Height, {400.4, 580.6}, {400.4 + 15.0 * Radius, 583.1}, Radius), Camera);
         }},
        {"eyes of different sizes", face([](FaceScene& scene) {
             EyeLook& eye = scene.eyes.back();
             eye.irisRadius *= 1.35;
             eye.pupilRadius *= 1.35;
         })},
        {"eyes one above the other", [] {
             return Render(FaceWithEyes(Width, Height, {800.4, 300.6}, {820.4, 300.6 + 10.9 * Radius}, Radius), Camera);
         }},
        {"a page of text", PageOfText},
        {"a table's tiles", TablePattern},
    };
    for (const NothingCase& one : cases) {
        const EyePicture picture = one.picture();
        // Shown as it is and turned a quarter: every search tries all four turns, in another order.
        for (int turns = 0; turns < 2; ++turns) {
            const EyePair pair = FindEyePair(picture.Rows(), turns);
            EXPECT_NE(pair.refusal, EyePairRefusal::None)
                << one.name << ", turned " << turns << ": proposed " << pair.eyes[0].x << ", " << pair.eyes[0].y
                << " and " << pair.eyes[1].x << ", " << pair.eyes[1].y;
        }
    }
}

} // namespace
