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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "catalogue/image_catalogue.h"
#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "view/picture_holder.h"
#include "view/picture_requests.h"
#include "view/picture_view.h"
#include "view/pupil_tracker.h"

namespace {

// The full decode of the file, as the zoom needs it: read and decoded at full size, three bytes a pixel.
double FullDecode(const std::string& path) {
    const Clock::time_point start = Clock::now();
    DecodedBgrPicture full;
    DecodePictureFileInFull(path, full);
    return MillisecondsSince(start);
}

// A maximized window that shows the catalogue's current picture and marks its pupils the way the main
// window does.
class MarkingWindow {
public:
    explicit MarkingWindow(const std::vector<std::string>& paths) {
        std::vector<ImageEntry> entries(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            entries[i].SetPath(paths[i]);
        catalogue.Fill(std::move(entries));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"MarkingZoomBench";
        RegisterClassW(&windowClass);
        window = CreateWindowW(L"MarkingZoomBench", L"marking zoom bench", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, 800, 600, nullptr, nullptr, windowClass.hInstance, this);
        ShowWindow(window, SW_MAXIMIZE);
        UpdateWindow(window);
    }
    ~MarkingWindow() { DestroyWindow(window); }
    MarkingWindow(const MarkingWindow&) = delete;
    MarkingWindow& operator=(const MarkingWindow&) = delete;

    // Shows picture index and waits for a second, in which its neighbours are read ahead: the user has
    // looked at it.
    void ShowAndSettle(int index) {
        catalogue.current = index;
        const Rect box = Box();
        picture.SetShownArea(ShownArea{box, 0});
        PictureRequest request;
        if (RequestForPicture(catalogue, index, box, request))
            picture.TakeDecoded(request, reader.Take(request));
        reader.ReadAhead(NeighbourRequests(catalogue, false, box));
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    // "瞳孔指定".
    void MarkPupils() {
        tracker = std::make_unique<PupilTracker>(hitRect, drawRect, 0, picture, NoticePlace{Box(), nullptr});
        PictureRequest request;
        if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, Box(), request))
            reader.ReadInFull(request);
    }
    void Wheel(POINT at, int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            PictureRequest request;
            if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, Box(), request))
                picture.TakeFullResolution(reader.TakeInFull(request));
            tracker->OnMouseWheel(0, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA, at.x, at.y, window);
        }
        GdiFlush();
    }
    // A click with the cursor moved there first; true when it placed the second pupil.
    bool Click(POINT at) {
        tracker->OnMouseMove(0, at.x, at.y, window);
        if (tracker->OnLButtonDown(MK_LBUTTON, at.x, at.y, window) != TrackingPointsPlaced)
            return false;
        firstPupil[0] = tracker->FirstPupil()[0];
        firstPupil[1] = tracker->FirstPupil()[1];
        EndMarking();
        return true;
    }
    void EndMarking() {
        tracker.reset();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    Rect Box() const {
        RECT client{};
        GetClientRect(window, &client);
        return {client.left, client.top, client.right, client.bottom};
    }
    POINT Centre() const { return {(hitRect.left + hitRect.right) / 2, (hitRect.top + hitRect.bottom) / 2}; }

    ImageCatalogue catalogue;
    PictureHolder picture;
    std::unique_ptr<PupilTracker> tracker;
    double firstPupil[2] = {0.0, 0.0};

private:
    void Paint() {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PictureViewState state;
        state.box = Box();
        state.count = catalogue.count;
        state.current = catalogue.current;
        PictureLayout layout;
        if (view.Paint(dc, picture, state, layout)) {
            drawRect = layout.drawRect;
            hitRect = layout.hitRect;
            if (tracker)
                tracker->OnPaint(dc, drawRect, 0);
        }
        EndPaint(window, &paint);
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<MarkingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_PAINT && self) {
            self->Paint();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND window = nullptr;
    PictureView view;
    PictureReader reader{DecodeRequestedPicture, DecodeRequestedPictureInFull};
    Rect drawRect;
    Rect hitRect;
};

// Clicks twice where the view shows the image point (both pupils at one place), after zooming in as far
// as the wheel goes when zoomed, each notch with the cursor on the point as a person would aim it; the
// first stored pupil's distance from the point in picture pixels.
double MarkError(MarkingWindow& window, const double point[2], bool zoomed, int width, int height) {
    window.MarkPupils();
    const MarkingZoom& zoom = window.tracker->Zoom();
    PixelPoint at = zoom.ImageToClient(point);
    for (int notch = 0; zoomed && notch < zoom.StepCount(); ++notch) {
        window.Wheel({at.x, at.y}, 1);
        at = zoom.ImageToClient(point);
    }
    window.Click({at.x, at.y});
    window.Click({at.x, at.y});
    return std::hypot((window.firstPupil[0] - point[0]) * width, (window.firstPupil[1] - point[1]) * height);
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
    window.ShowAndSettle(1);
    const DecodedSize size = *window.picture.Decoded();
    const Rect client = window.Box();
    std::printf("maximized client area %dx%d, pictures %dx%d (%.1f MP), shown at 1/%d\n", client.right, client.bottom,
                size.fullWidth, size.fullHeight, size.fullWidth * size.fullHeight / 1e6, 8 / size.scaleEighths);

    // Each round on a picture of its own, so that no full size is left from the round before.
    std::vector<double> decodes, paused, atOnce, frames;
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(paths[2 + 2 * round]));

        window.ShowAndSettle(2 + 2 * round);
        window.MarkPupils();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        Clock::time_point start = Clock::now();
        window.Wheel(window.Centre(), 1);
        paused.push_back(MillisecondsSince(start));
        // A further notch: a frame alone, the full size at hand.
        start = Clock::now();
        window.Wheel(window.Centre(), 1);
        frames.push_back(MillisecondsSince(start));
        window.EndMarking();

        window.ShowAndSettle(3 + 2 * round);
        start = Clock::now();
        window.MarkPupils();
        window.Wheel(window.Centre(), 1);
        atOnce.push_back(MillisecondsSince(start));
        window.EndMarking();
    }
    const double reference = Median(decodes);
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-58s %7.1f ms (reference)\n", "full decode of the picture alone", reference);
    std::printf("%-58s %7.1f ms  ratio %.3f (limit 0.25)\n", "first zoomed frame after a 1 s pause (from the wheel)",
                Median(paused), Median(paused) / reference);
    std::printf("%-58s %7.1f ms  ratio %.3f (limit 1.30)\n", "first zoomed frame, wheel at once (from \"瞳孔指定\")",
                Median(atOnce), Median(atOnce) / reference);
    std::printf("%-58s %7.1f ms  ratio %.3f\n", "a further notch, the full size at hand", Median(frames),
                Median(frames) / reference);

    // Accuracy: 20 points spread over the picture, away from its outermost pixels.
    window.ShowAndSettle(1);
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
