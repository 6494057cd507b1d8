// The eye finder's share of a click on a 24 MP face picture: the time of FindEye for each eye, clicked
// 0.3 iris radii off its pupil, against the full decode of the same picture (libjpeg-turbo at full
// size, three bytes a pixel, as the marking decodes it) measured in the same run. Also where each
// answer lies from the drawn pupil, and the time per click on the real face photographs beside the
// project (nine clicks an eye, as a person gives them), median and largest. Prints figures; asserts
// nothing.
//
// Runs natively, and under Wine in the test prefix with bench/eyes/run-eye-finder-bench.sh.
#include <algorithm>
#include <cmath>
#include <string>
#include <cstdio>
#include <vector>

#include "bench/bench_timing.h"
#include "decode/jpeg_decode.h"
#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"
#include "tests/support/face_photographs.h"

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
constexpr int Rounds = 7;
constexpr int ClicksPerRound = 3;
// A camera's file: sharp where it focused, some sensor noise, fine compression.
constexpr Degradation Camera = {1.0, 2.0, 7, 92};

// Each eye of each photograph clicked nine times, the second eye with the first's radius, as the
// marking does; the times per click beside the decode of the 24 MP picture.
void PhotographClicks(double decode) {
    const std::string folder = FACE_PHOTOGRAPHS_DIR;
    for (const char* framing : {"", "/wide"}) {
        std::vector<FacePhotograph> faces;
        std::string problem;
        if (!ReadFacePhotographs(folder + framing, faces, problem)) {
            std::printf("no face photographs: %s\n", problem.c_str());
            return;
        }
        std::vector<double> times;
        int answered = 0;
        for (const FacePhotograph& face : faces) {
            EyeSearch search;
            search.irisRadius = EstimatedIrisRadius(face.picture.width, face.picture.height);
            for (const AnnotatedEye& eye : face.eyes) {
                double found = 0.0;
                for (const Point& click : ClicksAround(eye)) {
                    search.x = click.x;
                    search.y = click.y;
                    const Clock::time_point start = Clock::now();
                    const EyeFinding finding = FindEye(face.picture.Rows(), search);
                    times.push_back(MillisecondsSince(start));
                    if (finding.refusal == EyeRefusal::None) {
                        ++answered;
                        found = found > 0.0 ? found : finding.irisRadius;
                    }
                }
                if (found > 0.0 && !search.irisRadiusMeasured) {
                    search.irisRadius = found;
                    search.irisRadiusMeasured = true;
                }
            }
        }
        const double largest = *std::max_element(times.begin(), times.end());
        std::printf("photographs%s: %zu clicks, %d answered; FindEye median %.2f ms (%.4f of the full decode), "
                    "largest %.2f ms (%.4f)\n",
                    framing, times.size(), answered, Median(times), Median(times) / decode, largest, largest / decode);
    }
}

} // namespace

int main() {
    const double irisRadius = EstimatedIrisRadius(Width, Height);
    const Point pupils[] = {{2471.37, 1893.62}, {3528.81, 1902.15}};
    const FaceScene scene = FaceWithEyes(Width, Height, pupils[0], pupils[1], irisRadius);
    EyePicture drawn = Render(scene, {Camera.blur, Camera.noise, Camera.seed, 0});
    const std::vector<std::uint8_t> file = EncodeJpeg(drawn, Camera.jpegQuality);
    drawn = EyePicture{};
    if (file.empty()) {
        std::printf("the picture could not be encoded\n");
        return 1;
    }
    std::printf("picture %dx%d, JPEG %.1f MB, iris radius %.1f px (the estimate from the size)\n", Width, Height,
                file.size() / 1e6, irisRadius);

    // Decodes and searches take turns, so that a change in the machine's load between them moves both.
    std::vector<double> decodes;
    std::vector<double> finds;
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
        for (int click = 0; click < ClicksPerRound; ++click) {
            for (const Point& pupil : pupils) {
                // Clicks all round the pupil, 0.3 iris radii off.
                const double angle = round * ClicksPerRound + click;
                EyeSearch search;
                search.x = pupil.x + 0.3 * irisRadius * std::cos(angle);
                search.y = pupil.y + 0.3 * irisRadius * std::sin(angle);
                search.irisRadius = irisRadius;
                const Clock::time_point findStart = Clock::now();
                const EyeFinding found = FindEye(rows, search);
                finds.push_back(MillisecondsSince(findStart));
                if (round == 0 && click == 0)
                    std::printf("eye at %.2f, %.2f: %s, %+.3f %+.3f px from the pupil's centre, radius %.2f, %d "
                                "points, residual %.3f px\n",
                                pupil.x, pupil.y,
                                found.refusal != EyeRefusal::None  ? "refused"
                                : found.circle == EyeCircle::Pupil ? "pupil"
                                                                   : "iris",
                                found.x - pupil.x, found.y - pupil.y, found.radius, found.edgePoints, found.residual);
            }
        }
    }
    const double decode = Median(decodes);
    const double find = Median(finds);
    std::printf("full decode: median %.1f ms of %d\n", decode, Rounds);
    std::printf("FindEye: median %.2f ms of %zu clicks\n", find, finds.size());
    std::printf("FindEye / full decode: %.4f (target at most 0.05)\n", find / decode);
    PhotographClicks(decode);
    return 0;
}
