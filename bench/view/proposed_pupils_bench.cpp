// The time from "瞳孔指定" to both proposed marks shown, on a camera-sized portrait (6000x4000, the
// eyes rendered with the tests' eye renderer, the face painted around them, written as a JPEG of
// quality 92) in a maximized window that
// shows and marks it as the main window does (the picture reader with its full-size decode, the holder,
// the view's paint, the pupil tracker). What is timed is the press as the main window handles it once
// the tracker is made: the notice that it looks, the full size handed over, both eyes looked for in it,
// both marks with their circles and the notice drawn and flushed to the screen. It is set against the
// full decode of the same file measured in the same run:
// - the press with the full size at hand (decoded while the user looked at the picture);
// - the press at once after the picture is shown, which waits for the full-size decode it starts.
// Prints figures; asserts nothing.
//
//   bench/view/run-proposed-pupils-bench.sh [BUILD_DIR]
// makes the face picture in the build folder once and runs this under Wine in the test prefix.
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/view/face_file.h"
#include "bench/view/full_decode_reference.h"
#include "bench/view/marking_window.h"
#include "tests/support/camera_face.h"

namespace {

// The press as the main window handles it after making the tracker and starting the full-size decode.
void Propose(MarkingWindow& window) {
    window.tracker->ShowLooking(window.Window());
    window.HoldFullSize();
    window.tracker->Propose(window.Window());
    GdiFlush();
}

void PrintWorst(const std::vector<double>& times, double reference) {
    const double worst = *std::max_element(times.begin(), times.end());
    std::printf("%-62s %8.1f ms  ratio %.4f\n", "  worst", worst, worst / reference);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: proposed_pupils_bench FOLDER (where the face picture is made)\n");
        return 2;
    }
    OleInitialize(nullptr);
    const std::string path = FaceFile(argv[1], "portrait.jpg", RenderCameraPortrait);
    if (path.empty()) {
        std::printf("cannot write %s\\portrait.jpg\n", argv[1]);
        return 1;
    }
    MarkingWindow window({path});
    window.Show(0);
    const Rect client = window.Box();
    std::printf("maximized client area %dx%d, face picture %dx%d (%.1f MP)\n", client.right, client.bottom,
                CameraFaceWidth, CameraFaceHeight, CameraFaceWidth * CameraFaceHeight / 1e6);

    std::vector<double> decodes, atHand, atOnce;
    const int rounds = 7;
    int proposed = 0;
    double worstError = 0.0;
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(path));

        window.Show(0);
        window.MarkPupils(true);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        Clock::time_point start = Clock::now();
        Propose(window);
        atHand.push_back(MillisecondsSince(start));
        const PupilProposals& proposals = window.tracker->Proposals();
        if (proposals.Shown()) {
            ++proposed;
            for (int i = 0; i < 2; ++i) {
                const Point truth = i == 0 ? CameraFaceLeftPupil : CameraFaceRightPupil;
                const double* point = proposals.Marks().marks[i].point;
                worstError = std::max(worstError, std::hypot((point[0] + 0.5) * CameraFaceWidth - truth.x,
                                                             (0.5 - point[1]) * CameraFaceHeight - truth.y));
            }
        }
        window.EndMarking();

        window.Show(0);
        window.MarkPupils(true);
        start = Clock::now();
        Propose(window);
        atOnce.push_back(MillisecondsSince(start));
        window.EndMarking();
    }
    const double reference = Median(decodes);
    PrintReferenceHead(rounds, reference);
    PrintBesideReference("press to both proposals shown, full size at hand", atHand, reference, 0.3);
    PrintWorst(atHand, reference);
    PrintBesideReference("press to both proposals shown at once (waits for the full size)", atOnce, reference, 0.0);
    PrintWorst(atOnce, reference);
    std::printf("\nproposed in %d of %d rounds; farthest proposal %.3f px from its pupil's centre\n", proposed, rounds,
                worstError);
    return 0;
}
