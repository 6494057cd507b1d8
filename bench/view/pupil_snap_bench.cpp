// The time from a click of the pupil marking to the stored, outlined mark, on a camera-sized face picture
// (6000x4000, rendered with the tests' eye renderer and written as a JPEG of quality 92) in a maximized
// window that shows and marks it as the main window does (the picture reader with its full-size decode,
// the holder, the view's paint, the pupil tracker with snapping on). What is timed is the tracker's
// click: the eye searched for around the click in the full-size pixels, the mark stored, its cross, its
// circle's outline and the notice drawn and flushed to the screen. It is set against the full decode of
// the same file measured in the same run:
// - each eye's click with the full size at hand (the user looked for a moment after "瞳孔指定"), the
//   second eye searched with the iris found on the first;
// - a click on the cheek, which finds no eye;
// - the first click made at once after "瞳孔指定", which waits for the full-size decode.
// Prints figures; asserts nothing. The main window itself lies beyond the benchmarks' reach; its click
// handler adds only the settings read and the hand-over of the full size to this.
//
//   bench/view/run-pupil-snap-bench.sh [BUILD_DIR]
// makes the face picture in the build folder once and runs this under Wine in the test prefix.
#include <windows.h>

#include <ole2.h>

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

// Where the fitted view shows a point of the face, offset by 0.3 iris radii.
POINT Near(const MarkingWindow& window, Point point) {
    const double iris = CameraFaceIrisRadius();
    const double image[2] = {(point.x + 0.18 * iris) / CameraFaceWidth - 0.5,
                             0.5 - (point.y + 0.24 * iris) / CameraFaceHeight};
    PixelPoint client[2];
    ImageToClient(window.DrawRect(), 0, image, image, client[0], client[1]);
    return {client[0].x, client[0].y};
}

// A click as the main window hands it over: the full size held, then the tracker's click, drawn.
void Click(MarkingWindow& window, POINT at) {
    window.HoldFullSize();
    window.tracker->OnLButtonDown(MK_LBUTTON, at.x, at.y, window.Window());
    GdiFlush();
}

const char* PlacementName(MarkPlacement placement) {
    switch (placement) {
    case MarkPlacement::Pupil:
        return "pupil";
    case MarkPlacement::Iris:
        return "iris";
    case MarkPlacement::Kept:
        return "kept (no eye)";
    case MarkPlacement::Hand:
        break;
    }
    return "by hand";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: pupil_snap_bench FOLDER (where the face picture is made)\n");
        return 2;
    }
    OleInitialize(nullptr);
    const std::string path = FaceFile(argv[1], "snap-face.jpg", RenderCameraFace);
    if (path.empty()) {
        std::printf("cannot write %s\\snap-face.jpg\n", argv[1]);
        return 1;
    }
    MarkingWindow window({path});
    window.Show(0);
    const Rect client = window.Box();
    std::printf("maximized client area %dx%d, face picture %dx%d (%.1f MP), iris radius %.1f px\n", client.right,
                client.bottom, CameraFaceWidth, CameraFaceHeight, CameraFaceWidth * CameraFaceHeight / 1e6,
                CameraFaceIrisRadius());

    std::vector<double> decodes, firstEye, secondEye, cheek, atOnce;
    const int rounds = 5;
    const char* placements[2] = {"", ""};
    double errors[2] = {0.0, 0.0};
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(path));

        window.Show(0);
        window.MarkPupils(true);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Decoded in the pause; handed over before the clock starts.
        window.HoldFullSize();
        Clock::time_point start = Clock::now();
        Click(window, Near(window, CameraFaceLeftPupil));
        firstEye.push_back(MillisecondsSince(start));
        start = Clock::now();
        Click(window, Near(window, CameraFaceRightPupil));
        secondEye.push_back(MillisecondsSince(start));
        const PlacedMarks placed = window.tracker->Placed();
        for (int i = 0; i < 2; ++i) {
            const Point truth = i == 0 ? CameraFaceLeftPupil : CameraFaceRightPupil;
            placements[i] = PlacementName(placed.marks[i].placement);
            errors[i] = std::hypot((placed.marks[i].point[0] + 0.5) * CameraFaceWidth - truth.x,
                                   (0.5 - placed.marks[i].point[1]) * CameraFaceHeight - truth.y);
        }
        window.EndMarking();

        window.MarkPupils(true);
        start = Clock::now();
        Click(window, Near(window, {0.5 * (CameraFaceLeftPupil.x + CameraFaceRightPupil.x),
                                    CameraFaceLeftPupil.y + 5 * CameraFaceIrisRadius()}));
        cheek.push_back(MillisecondsSince(start));
        window.EndMarking();

        window.Show(0);
        window.MarkPupils(true);
        start = Clock::now();
        Click(window, Near(window, CameraFaceLeftPupil));
        atOnce.push_back(MillisecondsSince(start));
        window.EndMarking();
    }
    const double reference = Median(decodes);
    PrintReferenceHead(rounds, reference);
    PrintBesideReference("click to stored, outlined mark, first eye", firstEye, reference, 0.05);
    PrintBesideReference("click to stored, outlined mark, second eye", secondEye, reference, 0.05);
    PrintBesideReference("click on the cheek, no eye found", cheek, reference, 0.0);
    PrintBesideReference("click at once after marking starts (waits for the full size)", atOnce, reference, 0.0);
    std::printf("\nlast round's marks: first %s, %.3f px from the pupil's centre; second %s, %.3f px\n",
                placements[0], errors[0], placements[1], errors[1]);
    return 0;
}
