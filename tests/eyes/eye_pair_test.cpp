// Both eyes of a face found without a click: on the real photographs at every framing and turn a camera
// or the operator gives them, on rendered faces with and without spectacles, and nothing at all on
// pictures that hold no pair of eyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "eyes/eye_pair.h"
#include "tests/support/face_photographs.h"
#include "tests/support/refusal_names.h"

namespace {

// A proposal farther than this from the annotated centre is wrong: a share of the iris's radius, or a
// few pixels on a small iris, or the annotator's own doubt, the largest.
constexpr double WrongShare = 0.15;
constexpr double WrongPixels = 2.0;
// Of the faces whose irises both show more than half their outline, at least this share is proposed.
constexpr double MinProposedShare = 0.9;
// A 24 MP camera's picture.
constexpr int CameraWidth = 6000;
constexpr int CameraHeight = 4000;

// The faces a person would not expect to be proposed, with the reason.
struct Refusable {
    const char* picture;
    const char* reason;
};
const Refusable RefusableFaces[] = {
    {"face04.jpg", "narrow eyes: less than half of each iris's outline shows between the lids"},
    {"face06.jpg", "a broad smile: less than half of each iris's outline shows between the lids"},
    {"face10.jpg", "one eye out of focus, the other looking aside with less than half of its outline showing"},
};

const char* RefusableReason(const std::string& picture) {
    for (const Refusable& refusable : RefusableFaces)
        if (picture == refusable.picture)
            return refusable.reason;
    return nullptr;
}

// A framing of the photographs: the picture the program is given, how it is shown, and where an answer
// in it lies on the annotated face.
struct Framing {
    const char* name;
    std::function<FacePhotograph(const FacePhotograph&)> frame;
    int quarterTurns;
    std::function<EyeFinding(const FacePhotograph&, EyeFinding)> back;
};

EyeFinding AsGiven(const FacePhotograph&, EyeFinding found) { return found; }

struct Totals {
    int faces = 0;
    int proposed = 0;
    int markable = 0;
    int markableProposed = 0;
    double largestError = 0.0;
    double largestErrorShare = 0.0;
};

void MeasureFraming(const Framing& framing, const std::vector<FacePhotograph>& faces, Totals& totals) {
    std::printf("\n%s\n", framing.name);
    std::printf("%-11s %-14s %7s %6s %7s %6s  %s\n", "picture", "answer", "left px", "r", "right px", "r",
                "named reason");
    for (const FacePhotograph& original : faces) {
        const FacePhotograph face = framing.frame(original);
        const FacePhotograph& truth = framing.quarterTurns ? original : face;
        const EyePair pair = FindEyePair(face.picture.Rows(), framing.quarterTurns);
        const char* refusable = RefusableReason(face.name);
        ++totals.faces;
        if (!refusable)
            ++totals.markable;
        std::string errors;
        if (pair.refusal == EyePairRefusal::None) {
            ++totals.proposed;
            if (!refusable)
                ++totals.markableProposed;
            char text[64];
            for (int eye = 0; eye < 2; ++eye) {
                const double error = AnswerError(framing.back(original, pair.eyes[eye]), truth, eye);
                const double radius = truth.eyes[eye].irisRadius;
                const double limit = std::max({WrongShare * radius, WrongPixels, truth.confidence});
                EXPECT_LE(error, limit) << framing.name << ", " << face.name << " eye " << eye << " proposed at "
                                        << pair.eyes[eye].x << ", " << pair.eyes[eye].y;
                totals.largestError = std::max(totals.largestError, error);
                totals.largestErrorShare = std::max(totals.largestErrorShare, error / radius);
                std::snprintf(text, sizeof text, " %7.2f %6.3f", error, error / radius);
                errors += text;
            }
        } else {
            errors = "       -      -       -      -";
        }
        std::printf("%-11s %-14s%s  %s\n", face.name.c_str(), RefusalName(pair.refusal), errors.c_str(),
                    refusable ? refusable : "");
    }
}

TEST(EyePairPhotographs, ProposesBothEyesOfNearlyEveryRealFaceAtAnyFramingAndTurnAndNeverWrongly) {
    const std::string folder = FACE_PHOTOGRAPHS_DIR;
    std::vector<FacePhotograph> crops, whole;
    std::string problem;
    if (!ReadFacePhotographs(folder, crops, problem) || !ReadFacePhotographs(folder + "/wide", whole, problem))
        GTEST_SKIP() << "no face photographs to measure on: " << problem;
    const auto given = [](const FacePhotograph& face) { return face; };
    // Turned a quarter clockwise and shown turned back: an answer goes back by the opposite turn.
    const auto turned = [](const FacePhotograph& face) {
        FacePhotograph turnedFace = face;
        turnedFace.picture = TurnedClockwise(face.picture);
        return turnedFace;
    };
    const auto turnedBack = [](const FacePhotograph& face, EyeFinding found) {
        const double x = found.x;
        found.x = found.y;
        found.y = face.picture.height - x;
        return found;
    };
    const Framing framings[] = {
        {"crops (a measuring camera's framing)", given, 0, AsGiven},
        {"crops framed tighter (0.8)", [](const FacePhotograph& face) { return FramedTighter(face, 0.8); }, 0, AsGiven},
        {"crops twice as wide, padded with their own edge",
         [](const FacePhotograph& face) { return FramedWider(face, 2.0, true); }, 0, AsGiven},
        {"crops twice as wide, padded grey", [](const FacePhotograph& face) { return FramedWider(face, 2.0, false); },
         0, AsGiven},
        {"crops turned a quarter clockwise, shown turned back", turned, 1, turnedBack},
    };
    // A camera's 24 MP picture of the whole scene: the face is looked for on a coarse copy and the eyes
    // in the camera's pixels, a path no smaller picture takes.
    const Framing wholeFramings[] = {
        {"whole photographs", given, 0, AsGiven},
        {"whole photographs enlarged to a camera's 6000x4000, padded grey",
         [](const FacePhotograph& face) { return EnlargedAndPadded(face, CameraWidth, CameraHeight); }, 0, AsGiven},
    };
    Totals totals;
    for (const Framing& framing : framings)
        MeasureFraming(framing, crops, totals);
    for (const Framing& framing : wholeFramings)
        MeasureFraming(framing, whole, totals);
    std::printf("\nproposed %d of %d faces; of those not named %d of %d (%.1f %%)\n", totals.proposed, totals.faces,
                totals.markableProposed, totals.markable, 100.0 * totals.markableProposed / totals.markable);
    std::printf("largest error %.2f px (%.3f iris radii)\n", totals.largestError, totals.largestErrorShare);
    EXPECT_GE(totals.markableProposed, MinProposedShare * totals.markable);
}

// Pictures of the tests' own material that hold no pair of eyes: the camera files of the Exif reader's
// tests, each real photograph cut to one eye, and the whole photographs below the face (clothes,
// buttons, jewellery, hair).
TEST(EyePairPhotographs, ProposesNothingOnRealPicturesWithoutAPairOfEyes) {
    struct Picture {
        std::string name;
        EyePicture picture;
    };
    std::vector<Picture> pictures;
    for (const char* file : {"orientation_f1.jpg", "jpeg/cjpeg_420.jpg", "jpeg/magick_baseline.jpg",
                             "jpeg/cjpeg_gray.jpg"}) {
        Picture picture{file, {}};
        ASSERT_TRUE(ReadJpegPicture(std::string(TEST_DATA_DIR) + "/" + file, picture.picture)) << file;
        pictures.push_back(std::move(picture));
    }
    const std::string folder = FACE_PHOTOGRAPHS_DIR;
    std::vector<FacePhotograph> crops, whole;
    std::string problem;
    if (ReadFacePhotographs(folder, crops, problem) && ReadFacePhotographs(folder + "/wide", whole, problem)) {
        for (const FacePhotograph& face : crops) {
            // Cut between the eyes: each half holds one eye and the other's corner at most.
            const int middle = static_cast<int>(0.5 * (face.eyes[0].centre.x + face.eyes[1].centre.x));
            pictures.push_back({face.name + " left eye only", Cut(face.picture, 0, 0, middle, face.picture.height)});
            pictures.push_back({face.name + " right eye only",
                                Cut(face.picture, middle, 0, face.picture.width - middle, face.picture.height)});
        }
        for (const FacePhotograph& face : whole) {
            // Below the chin: the eyes lie about as far above the chin as they are apart, and more.
            const double apart = std::hypot(face.eyes[1].centre.x - face.eyes[0].centre.x,
                                            face.eyes[1].centre.y - face.eyes[0].centre.y);
            const int top = static_cast<int>(std::max(face.eyes[0].centre.y, face.eyes[1].centre.y) + 1.6 * apart);
            if (face.picture.height - top >= apart)
                pictures.push_back({face.name + " below the face",
                                    Cut(face.picture, 0, top, face.picture.width, face.picture.height - top)});
        }
    } else {
        std::printf("no face photographs to cut: %s\n", problem.c_str());
    }
    for (const Picture& picture : pictures) {
        const EyePair pair = FindEyePair(picture.picture.Rows(), 0);
        std::printf("%-32s %s\n", picture.name.c_str(), RefusalName(pair.refusal));
        EXPECT_NE(pair.refusal, EyePairRefusal::None)
            << picture.name << ": proposed " << pair.eyes[0].x << ", " << pair.eyes[0].y << " and " << pair.eyes[1].x
            << ", " << pair.eyes[1].y;
    }
}

} // namespace
