// Both eyes found without a click on 24 MP face pictures, a whole face the detector finds and the eyes
// alone on skin: the time of FindEyePair against the full decode of the second (libjpeg-turbo at full
// size, three bytes a pixel, as the marking decodes it) measured in the same run, median and worst; also
// on a camera-sized picture whose eyes no face has together (the search's longest path: every turn, the
// padded picture, the picture searched for a pair of irises), on a real whole photograph enlarged to a
// camera's size when one is given (against its own full decode), and on the real face photographs
// beside the project. Reading the detector's model, once a run, is timed apart. Prints figures; asserts
// nothing.
//
// Runs natively, and under Wine in the test prefix with bench/eyes/run-eye-pair-bench.sh, which makes the
// enlarged photograph; natively give its path:  eye_pair_bench [PHOTOGRAPH.jpg]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "decode/jpeg_decode.h"
#include "eyes/eye_pair.h"
#include "tests/support/camera_face.h"
#include "tests/support/eye_picture.h"
#include "tests/support/face_photographs.h"
#include "tests/support/face_portrait.h"
#include "tests/support/refusal_names.h"

namespace {

constexpr int Rounds = 7;
// A camera's file: sharp where it focused, some sensor noise, fine compression.
constexpr Degradation Camera = {1.0, 2.0, 7, 92};

struct Timed {
    std::vector<double> times;
    EyePairRefusal refusal = EyePairRefusal::NoFace;
};

void Print(const char* name, const Timed& timed, double decode) {
    const double worst = *std::max_element(timed.times.begin(), timed.times.end());
    std::printf("%s: %s; FindEyePair median %.1f ms (%.3f of the full decode), worst %.1f ms (%.3f)\n", name,
                RefusalName(timed.refusal), Median(timed.times), Median(timed.times) / decode, worst, worst / decode);
}

void Photographs(double decode) {
    const std::string folder = FACE_PHOTOGRAPHS_DIR;
    for (const char* framing : {"", "/wide"}) {
        std::vector<FacePhotograph> faces;
        std::string problem;
        if (!ReadFacePhotographs(folder + framing, faces, problem)) {
            std::printf("no face photographs: %s\n", problem.c_str());
            return;
        }
        Timed timed;
        int proposed = 0;
        for (const FacePhotograph& face : faces) {
            const Clock::time_point start = Clock::now();
            const EyePair pair = FindEyePair(face.picture.Rows(), 0);
            timed.times.push_back(MillisecondsSince(start));
            proposed += pair.refusal == EyePairRefusal::None;
        }
        const double worst = *std::max_element(timed.times.begin(), timed.times.end());
        std::printf("photographs%s: %d of %zu proposed; FindEyePair median %.1f ms (%.3f of the full decode), "
                    "worst %.1f ms (%.3f)\n",
                    framing, proposed, faces.size(), Median(timed.times), Median(timed.times) / decode, worst,
                    worst / decode);
    }
}

// A real whole photograph enlarged to a camera's size and padded with a plain colour, made by the
// runner in the build folder: its face is a person's, which the detector finds as on a camera's picture.
struct Photograph {
    std::vector<std::uint8_t> file;
    std::vector<double> decodes;
    Timed timed;
};

bool ReadFile(const char* path, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::uint8_t buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    std::fclose(file);
    return !bytes.empty();
}

} // namespace

int main(int argc, char** argv) {
    // The pupils 11 iris radii apart, as an adult's are, the face framed as a measuring camera frames it.
    const double irisRadius = CameraFaceIrisRadius();
    const Point pupils[] = {{2102.37, 1893.62}, {2102.37 + 11.0 * irisRadius, 1912.15}};
    EyePicture drawn =
        Render(FaceWithEyes(CameraFaceWidth, CameraFaceHeight, pupils[0], pupils[1], irisRadius),
               {Camera.blur, Camera.noise, Camera.seed, 0});
    const std::vector<std::uint8_t> file = EncodeJpeg(drawn, Camera.jpegQuality);
    drawn = EyePicture{};
    const EyePicture unpaired = RenderCameraFace();
    if (file.empty() || unpaired.bytes.empty()) {
        std::printf("the pictures could not be made\n");
        return 1;
    }
    std::printf("picture %dx%d, JPEG %.1f MB, iris radius %.1f px\n", CameraFaceWidth, CameraFaceHeight,
                file.size() / 1e6, irisRadius);

    const EyePicture portrait = RenderCameraPortrait();

    Photograph photograph;
    if (argc > 1 && !ReadFile(argv[1], photograph.file))
        std::printf("the photograph %s could not be read\n", argv[1]);

    const Clock::time_point prepare = Clock::now();
    PrepareEyePairSearch();
    const double prepared = MillisecondsSince(prepare);
    const Clock::time_point first = Clock::now();
    FindEyePair(unpaired.Rows(), 0);
    const double firstSearch = MillisecondsSince(first);

    // Decodes and searches take turns, so that a change in the machine's load between them moves both.
    std::vector<double> decodes;
    Timed face, noFace, portraitFace;
    DecodedBgrPicture picture;
    for (int round = 0; round < Rounds; ++round) {
        const Clock::time_point start = Clock::now();
        if (DecodeJpegInFullBgr(file.data(), file.size(), JpegFullPixelLimit, picture) != JpegDecodeOk) {
            std::printf("the picture could not be decoded\n");
            return 1;
        }
        decodes.push_back(MillisecondsSince(start));
        const BgrRows rows = {picture.bytes.data(), picture.width, picture.height,
                              static_cast<std::ptrdiff_t>(picture.RowBytes())};
        const Clock::time_point search = Clock::now();
        const EyePair pair = FindEyePair(rows, 0);
        face.times.push_back(MillisecondsSince(search));
        face.refusal = pair.refusal;
        if (round == 0 && pair.refusal == EyePairRefusal::None)
            for (int eye = 0; eye < 2; ++eye)
                std::printf("eye %d: %+.3f %+.3f px from the pupil's centre\n", eye, pair.eyes[eye].x - pupils[eye].x,
                            pair.eyes[eye].y - pupils[eye].y);
        const Clock::time_point portraitSearch = Clock::now();
        portraitFace.refusal = FindEyePair(portrait.Rows(), 0).refusal;
        portraitFace.times.push_back(MillisecondsSince(portraitSearch));
        const Clock::time_point unpairedSearch = Clock::now();
        noFace.refusal = FindEyePair(unpaired.Rows(), 0).refusal;
        noFace.times.push_back(MillisecondsSince(unpairedSearch));
        if (photograph.file.empty())
            continue;
        const Clock::time_point photographDecode = Clock::now();
        if (DecodeJpegInFullBgr(photograph.file.data(), photograph.file.size(), JpegFullPixelLimit, picture) !=
            JpegDecodeOk) {
            std::printf("the photograph could not be decoded\n");
            return 1;
        }
        photograph.decodes.push_back(MillisecondsSince(photographDecode));
        const Clock::time_point photographSearch = Clock::now();
        photograph.timed.refusal = FindEyePair({picture.bytes.data(), picture.width, picture.height,
                                                static_cast<std::ptrdiff_t>(picture.RowBytes())},
                                               0)
                                       .refusal;
        photograph.timed.times.push_back(MillisecondsSince(photographSearch));
    }
    const double decode = Median(decodes);
    std::printf("full decode: median %.1f ms of %d\n", decode, Rounds);
    std::printf("the detector's model read (PrepareEyePairSearch): %.1f ms (%.3f of the full decode)\n", prepared,
                prepared / decode);
    std::printf("first search of the run after it: %.1f ms (%.3f)\n", firstSearch, firstSearch / decode);
    if (photograph.file.empty()) {
        std::printf("24 MP real photograph: skipped, none given\n");
    } else {
        const double own = Median(photograph.decodes);
        std::printf("24 MP real photograph (%dx%d, JPEG %.1f MB): full decode median %.1f ms\n", picture.width,
                    picture.height, photograph.file.size() / 1e6, own);
        Print("24 MP real photograph", photograph.timed, own);
    }
    Print("24 MP portrait, head, nose and mouth around the eyes", portraitFace, decode);
    Print("24 MP eyes alone", face, decode);
    std::printf("  (target: proposals within 0.3 of the full decode)\n");
    Print("24 MP eyes 6.8 radii apart", noFace, decode);
    Photographs(decode);
    return 0;
}
