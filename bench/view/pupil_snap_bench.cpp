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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "catalogue/image_catalogue.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"
#include "view/picture_holder.h"
#include "view/picture_requests.h"
#include "view/picture_view.h"
#include "view/pupil_tracker.h"

namespace {

constexpr int FaceWidth = 6000;
constexpr int FaceHeight = 4000;
const Point LeftPupil{2437.37, 1871.62};
const Point RightPupil{3541.81, 1884.29};

double IrisRadius() { return 0.93 * EstimatedIrisRadius(FaceWidth, FaceHeight); }

bool WriteFace(const std::string& path) {
    EyePicture face = Render(FaceWithEyes(FaceWidth, FaceHeight, LeftPupil, RightPupil, IrisRadius()));
    Degrade(face, {1.2, 2.0, 3, 0});
    const std::vector<std::uint8_t> bytes = EncodeJpeg(face, 92);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written && !bytes.empty();
}

double FullDecode(const std::string& path) {
    const Clock::time_point start = Clock::now();
    DecodedBgrPicture full;
    DecodePictureFileInFull(path, full);
    return MillisecondsSince(start);
}

// A maximized window that shows the picture and marks its pupils the way the main window does.
class MarkingWindow {
public:
    explicit MarkingWindow(const std::string& path) {
        std::vector<ImageEntry> entries(1);
        entries[0].SetPath(path);
        catalogue.Fill(std::move(entries));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = L"PupilSnapBench";
        RegisterClassW(&windowClass);
        window = CreateWindowW(L"PupilSnapBench", L"pupil snap bench", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, 800, 600, nullptr, nullptr, windowClass.hInstance, this);
        ShowWindow(window, SW_MAXIMIZE);
        UpdateWindow(window);
    }
    ~MarkingWindow() { DestroyWindow(window); }
    MarkingWindow(const MarkingWindow&) = delete;
    MarkingWindow& operator=(const MarkingWindow&) = delete;

    // Shows the picture decoded afresh, as a step to it would.
    void Show() {
        const Rect box = Box();
        picture.Release();
        picture.SetShownArea(ShownArea{box, 0});
        PictureRequest request;
        if (RequestForPicture(catalogue, 0, box, request))
            picture.TakeDecoded(request, reader.Take(request));
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    // "瞳孔指定": the full-size decode starts on the worker.
    void MarkPupils() {
        tracker = std::make_unique<PupilTracker>(hitRect, drawRect, 0, picture, NoticePlace{Box(), nullptr});
        tracker->SetSnapping(true);
        PictureRequest request;
        if (picture.NeedsFullResolution() && RequestForPicture(catalogue, 0, Box(), request))
            reader.ReadInFull(request);
    }
    // The full size handed to the holder, waited for if the worker still decodes it.
    void HoldFullSize() {
        PictureRequest request;
        if (picture.NeedsFullResolution() && RequestForPicture(catalogue, 0, Box(), request))
            picture.TakeFullResolution(reader.TakeInFull(request));
    }
    // A click as the main window hands it over: the full size held, then the tracker's click.
    void Click(POINT at) {
        HoldFullSize();
        tracker->OnLButtonDown(MK_LBUTTON, at.x, at.y, window);
        GdiFlush();
    }
    void EndMarking() {
        tracker.reset();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    // Where the fitted view shows a point of the picture, offset by 0.3 iris radii.
    POINT Near(Point pupil) const {
        const double point[2] = {(pupil.x + 0.18 * IrisRadius()) / FaceWidth - 0.5,
                                 0.5 - (pupil.y + 0.24 * IrisRadius()) / FaceHeight};
        PixelPoint client[2];
        ImageToClient(drawRect, 0, point, point, client[0], client[1]);
        return {client[0].x, client[0].y};
    }
    Rect Box() const {
        RECT client{};
        GetClientRect(window, &client);
        return {client.left, client.top, client.right, client.bottom};
    }

    ImageCatalogue catalogue;
    PictureHolder picture;
    std::unique_ptr<PupilTracker> tracker;

private:
    void Paint() {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PictureViewState state;
        state.box = Box();
        state.count = catalogue.count;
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
    const std::string path = argv[1] + std::string("\\snap-face.jpg");
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && !WriteFace(path)) {
        std::printf("cannot write %s\n", path.c_str());
        return 1;
    }
    MarkingWindow window(path);
    window.Show();
    const Rect client = window.Box();
    std::printf("maximized client area %dx%d, face picture %dx%d (%.1f MP), iris radius %.1f px\n", client.right,
                client.bottom, FaceWidth, FaceHeight, FaceWidth * FaceHeight / 1e6, IrisRadius());

    std::vector<double> decodes, firstEye, secondEye, cheek, atOnce;
    const int rounds = 5;
    const char* placements[2] = {"", ""};
    double errors[2] = {0.0, 0.0};
    for (int round = 0; round < rounds; ++round) {
        decodes.push_back(FullDecode(path));

        window.Show();
        window.MarkPupils();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Decoded in the pause; handed over before the clock starts.
        window.HoldFullSize();
        Clock::time_point start = Clock::now();
        window.Click(window.Near(LeftPupil));
        firstEye.push_back(MillisecondsSince(start));
        start = Clock::now();
        window.Click(window.Near(RightPupil));
        secondEye.push_back(MillisecondsSince(start));
        const PlacedMarks placed = window.tracker->Placed();
        for (int i = 0; i < 2; ++i) {
            const Point truth = i == 0 ? LeftPupil : RightPupil;
            placements[i] = PlacementName(placed.marks[i].placement);
            errors[i] = std::hypot((placed.marks[i].point[0] + 0.5) * FaceWidth - truth.x,
                                   (0.5 - placed.marks[i].point[1]) * FaceHeight - truth.y);
        }
        window.EndMarking();

        window.MarkPupils();
        start = Clock::now();
        window.Click(window.Near({0.5 * (LeftPupil.x + RightPupil.x), LeftPupil.y + 5 * IrisRadius()}));
        cheek.push_back(MillisecondsSince(start));
        window.EndMarking();

        window.Show();
        window.MarkPupils();
        start = Clock::now();
        window.Click(window.Near(LeftPupil));
        atOnce.push_back(MillisecondsSince(start));
        window.EndMarking();
    }
    const double reference = Median(decodes);
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-62s %8.1f ms (reference)\n", "full decode of the picture alone", reference);
    std::printf("%-62s %8.1f ms  ratio %.4f (limit 0.05)\n", "click to stored, outlined mark, first eye",
                Median(firstEye), Median(firstEye) / reference);
    std::printf("%-62s %8.1f ms  ratio %.4f (limit 0.05)\n", "click to stored, outlined mark, second eye",
                Median(secondEye), Median(secondEye) / reference);
    std::printf("%-62s %8.1f ms  ratio %.4f\n", "click on the cheek, no eye found", Median(cheek),
                Median(cheek) / reference);
    std::printf("%-62s %8.1f ms  ratio %.4f\n", "click at once after \"瞳孔指定\" (waits for the full size)",
                Median(atOnce), Median(atOnce) / reference);
    std::printf("\nlast round's marks: first %s, %.3f px from the pupil's centre; second %s, %.3f px\n",
                placements[0], errors[0], placements[1], errors[1]);
    return 0;
}
