// The time from "瞳孔指定" to both proposed marks painted, on a camera-sized portrait (6000x4000, the
// eyes rendered with the tests' eye renderer, the face painted around them, written as a JPEG of
// quality 92) in a maximized window that
// shows and marks it as the main window does (the picture reader with its full-size decode, the holder,
// the view's paint, the pupil tracker, the looker's thread). What is timed is the press as the main
// window handles it once the tracker is made: the notice that it looks, the full size handed over when
// the reader says it is decoded, both eyes looked for in it on the looker's thread, the answer posted
// back, both marks with their circles and the notice drawn and flushed to the screen. It is set against
// the full decode of the same file measured in the same run:
// - the press with the full size at hand (decoded while the user looked at the picture), and the
//   process's first such press apart, whose eye search was made ready while the full size decoded;
// - the press at once after the picture is shown, whose look waits for the full-size decode it starts.
// Beside each, the longest the window thread took to answer a message sent to it during the look: the
// longest it was busy, from which a click or a paint waits.
// Prints figures; asserts nothing.
//
//   bench/view/run-proposed-pupils-bench.sh [BUILD_DIR]
// makes the face picture in the build folder once and runs this under Wine in the test prefix.
#include <windows.h>

#include <ole2.h>

#include <algorithm>
#include <atomic>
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

// Sends a message to the window over and over from a thread of its own, and keeps the longest the
// window took to answer one: the longest its thread was busy meanwhile.
class AnswerProbe {
public:
    // Returns once the window answered the first message: all that follows is probed.
    explicit AnswerProbe(HWND window) : prober([this, window] { Probe(window); }) {
        MSG message{};
        while (answers == 0)
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    ~AnswerProbe() { Stop(); }
    AnswerProbe(const AnswerProbe&) = delete;
    AnswerProbe& operator=(const AnswerProbe&) = delete;

    // Stops probing; the longest answer, in ms. Called on the window's thread, which answers the
    // message last sent while it waits for the prober to end.
    double Stop() {
        probing = false;
        MSG message{};
        while (!ended)
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        if (prober.joinable())
            prober.join();
        return longest;
    }

private:
    void Probe(HWND window) {
        while (probing) {
            const Clock::time_point sent = Clock::now();
            SendMessageW(window, WM_NULL, 0, 0);
            longest = std::max(longest, MillisecondsSince(sent));
            ++answers;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ended = true;
    }

    std::atomic<bool> probing{true};
    std::atomic<bool> ended{false};
    std::atomic<int> answers{0};
    double longest = 0.0;
    std::thread prober;
};

// The press as the main window handles it after making the tracker and asking for the full size, timed
// in ms from the press to the proposals painted; busy is the longest the window was busy meanwhile.
double Propose(MarkingWindow& window, double& busy) {
    AnswerProbe probe(window.Window());
    const Clock::time_point start = Clock::now();
    window.ProposePupils();
    GdiFlush();
    const double pressed = MillisecondsSince(start);
    busy = probe.Stop();
    return pressed;
}

void PrintWorst(const char* what, const std::vector<double>& times, double reference) {
    const double worst = *std::max_element(times.begin(), times.end());
    std::printf("%-62s %8.1f ms  ratio %.4f\n", what, worst, worst / reference);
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

    std::vector<double> decodes, atHand, atOnce, busyAtHand, busyAtOnce;
    const int rounds = 7;
    int proposed = 0;
    double worstError = 0.0;
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(path));

        window.Show(0);
        window.MarkPupils(true, true);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        double busy = 0.0;
        atHand.push_back(Propose(window, busy));
        busyAtHand.push_back(busy);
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
        window.MarkPupils(true, true);
        atOnce.push_back(Propose(window, busy));
        busyAtOnce.push_back(busy);
        window.EndMarking();
    }
    const double reference = Median(decodes);
    PrintReferenceHead(rounds, reference);
    PrintBesideReference("press to both proposals painted, full size at hand", atHand, reference, 0.3);
    PrintWorst("  worst", atHand, reference);
    // The first press must not be the one that reads the detector's model.
    std::printf("%-62s %8.1f ms  ratio %.4f\n", "  the process's first press", atHand.front(),
                atHand.front() / reference);
    PrintBesideReference("  longest the window was busy during the look", busyAtHand, reference, 0.0);
    PrintWorst("    worst", busyAtHand, reference);
    PrintBesideReference("press to both proposals painted at once (waits for the full size)", atOnce, reference, 0.0);
    PrintWorst("  worst", atOnce, reference);
    PrintBesideReference("  longest the window was busy during the look", busyAtOnce, reference, 0.0);
    PrintWorst("    worst", busyAtOnce, reference);
    std::printf("\nproposed in %d of %d rounds; farthest proposal %.3f px from its pupil's centre\n", proposed, rounds,
                worstError);
    return 0;
}
