// Zooming while marking the pupils, on camera-sized pictures filling a maximized window that shows and
// marks them as the main window does (the picture reader with its read-ahead and full-size decode, the
// holder, the view's paint, the pupil tracker handed the wheel and the clicks):
// - the time from "瞳孔指定" to the first zoomed frame, once after a pause of a second (the user looks
//   before turning the wheel) and once with the wheel turned at once, each against the full decode of
//   the same picture measured in the same run;
// - the accuracy of marks: for 20 random points of a picture, the error of a mark clicked where the
//   view shows the point, at the largest zoom and in the fitted view, in picture pixels.
// Prints figures; asserts nothing.
//
//   bench/view/run-marking-zoom-bench.sh [BUILD_DIR]
// makes the camera-sized pictures p00.jpg to p21.jpg of the picture benchmark and runs this under Wine
// in the test prefix.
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
#include "bench/view/full_decode_reference.h"
#include "bench/view/marking_window.h"
#include "decode/jpeg_decode.h"

namespace {

// Shows picture index and waits for a second, in which its neighbours are read ahead: the user has
// looked at it.
void ShowAndSettle(MarkingWindow& window, int index) {
    window.Show(index);
    window.ReadAhead();
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

// The wheel turned by notches with the cursor at at, the full size waited for first as the main window
// does.
void Wheel(MarkingWindow& window, POINT at, int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
        window.HoldFullSize();
        window.tracker->OnMouseWheel(0, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA, at.x, at.y, window.Window());
    }
    GdiFlush();
}

// A click with the cursor moved there first; true when it placed the second pupil.
bool Click(MarkingWindow& window, POINT at) {
    window.tracker->OnMouseMove(0, at.x, at.y, window.Window());
    return window.tracker->OnLButtonDown(MK_LBUTTON, at.x, at.y, window.Window()) == TrackingPointsPlaced;
}

// Clicks twice where the view shows the image point (both pupils at one place), after zooming in as far
// as the wheel goes when zoomed, each notch with the cursor on the point as a person would aim it; the
// first stored pupil's distance from the point in picture pixels.
double MarkError(MarkingWindow& window, const double point[2], bool zoomed, int width, int height) {
    window.MarkPupils(false);
    const MarkingZoom& zoom = window.tracker->Zoom();
    PixelPoint at = zoom.ImageToClient(point);
    for (int notch = 0; zoomed && notch < zoom.StepCount(); ++notch) {
        Wheel(window, {at.x, at.y}, 1);
        at = zoom.ImageToClient(point);
    }
    Click(window, {at.x, at.y});
    Click(window, {at.x, at.y});
    const double firstPupil[2] = {window.tracker->FirstPupil()[0], window.tracker->FirstPupil()[1]};
    window.EndMarking();
    return std::hypot((firstPupil[0] - point[0]) * width, (firstPupil[1] - point[1]) * height);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: marking_zoom_bench FOLDER (holding p00.jpg to p21.jpg)\n");
        return 2;
    }
    OleInitialize(nullptr);
    std::vector<std::string> paths;
    for (int i = 0; i < 22; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "\\p%02d.jpg", i);
        paths.push_back(argv[1] + std::string(name));
    }
    MarkingWindow window(paths);
    ShowAndSettle(window, 1);
    const DecodedSize size = *window.picture.Decoded();
    const Rect client = window.Box();
    std::printf("maximized client area %dx%d, pictures %dx%d (%.1f MP), shown at 1/%d\n", client.right, client.bottom,
                size.fullWidth, size.fullHeight, size.fullWidth * size.fullHeight / 1e6, 8 / size.scaleEighths);

    // Each round on a picture of its own, so that no full size is left from the round before.
    std::vector<double> decodes, paused, atOnce, frames;
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(paths[2 + 2 * round]));

        ShowAndSettle(window, 2 + 2 * round);
        window.MarkPupils(false);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Clock::time_point start = Clock::now();
        Wheel(window, window.Centre(), 1);
        paused.push_back(MillisecondsSince(start));
        // A further notch: a frame alone, the full size at hand.
        start = Clock::now();
        Wheel(window, window.Centre(), 1);
        frames.push_back(MillisecondsSince(start));
        window.EndMarking();

        ShowAndSettle(window, 3 + 2 * round);
        start = Clock::now();
        window.MarkPupils(false);
        Wheel(window, window.Centre(), 1);
        atOnce.push_back(MillisecondsSince(start));
        window.EndMarking();
    }
    const double reference = Median(decodes);
    PrintReferenceHead(rounds, reference);
    PrintBesideReference("first zoomed frame after a 1 s pause (from the wheel)", paused, reference, 0.25);
    PrintBesideReference("first zoomed frame, wheel at once (from \"瞳孔指定\")", atOnce, reference, 1.30);
    PrintBesideReference("a further notch, the full size at hand", frames, reference, 0.0);

    // Accuracy: 20 points spread over the picture, away from its outermost pixels.
    ShowAndSettle(window, 1);
    std::printf("\naccuracy of a mark clicked where the view shows a point (picture pixels)\n");
    std::printf("%5s %10s %10s %10s %10s\n", "point", "x", "y", "fitted", "zoom 4");
    std::vector<double> fittedErrors, zoomedErrors;
    unsigned seed = 26;
    const auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65536.0;
    };
    for (int i = 0; i < 20; ++i) {
        const double x = 8 + random() * (size.fullWidth - 16);
        const double y = 8 + random() * (size.fullHeight - 16);
        const double point[2] = {x / size.fullWidth - 0.5, 0.5 - y / size.fullHeight};
        fittedErrors.push_back(MarkError(window, point, false, size.fullWidth, size.fullHeight));
        zoomedErrors.push_back(MarkError(window, point, true, size.fullWidth, size.fullHeight));
        std::printf("%5d %10.2f %10.2f %10.3f %10.3f\n", i + 1, x, y, fittedErrors.back(), zoomedErrors.back());
    }
    std::printf("%-27s %10.3f %10.3f\n", "median", Median(fittedErrors), Median(zoomedErrors));
    std::printf("%-27s %10.3f %10.3f\n", "maximum", *std::max_element(fittedErrors.begin(), fittedErrors.end()),
                *std::max_element(zoomedErrors.begin(), zoomedErrors.end()));
    return 0;
}
