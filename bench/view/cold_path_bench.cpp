// Where the time goes when the user lands on a camera-sized picture nobody read ahead, in a maximized
// window: the file read whole and decoded (for comparison), the decode at the scale the window needs as
// the file is read, on one core and on both, into fresh memory and into the memory a picture before
// left behind, with and without the rows fitted as they come, the fitting and turning left for the
// first paint, and the paint itself (a repaint of what is fitted already), upright and turned by a
// quarter. Then the moments a user meets it: a jump right after the start, while the read-ahead worker
// begins on the first picture's neighbours; the sharp picture after a held key stops; and a jump once
// the first picture's neighbours are read ahead. Each beyond the same over 640x480 pictures. Every
// figure in ms and as a share of djpeg at 1/4 on the same file, which the wrapper times in the same
// run and hands in. Prints figures, asserts nothing.
//
//   bench/view/run-cold-path-bench.sh [BUILD_DIR]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/bench_window.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "decode/warm_buffers.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "view/picture/picture_holder.h"
#include "view/picture/picture_view.h"

namespace {

// A maximized window that paints what its holder holds as the main window does.
class PaintWindow {
public:
    PaintWindow() { window.Open(L"ColdPathBench", L"cold path bench", Procedure, this); }

    Rect Box() const { return window.ClientBox(); }

    // What the main window hands the reader for the picture it waits for: the fitting as it is decoded.
    JpegRowListener* FitAsDecoded(int turn) { return view.FitAsDecoded(Box(), turn); }
    int RowsFittedWhileDecoded() const { return view.RowsFittedWhileDecoded(); }

    // The time of one paint of the whole client area.
    double Paint() {
        const Clock::time_point start = Clock::now();
        InvalidateRect(window.Handle(), nullptr, TRUE);
        UpdateWindow(window.Handle());
        return MillisecondsSince(start);
    }

    PictureHolder holder;
    int rotation = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
        auto* self = BenchWindowOwner<PaintWindow>(window, id, lParam);
        if (id == WM_PAINT && self) {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            PictureViewState state;
            state.box = self->Box();
            state.count = 3;
            state.current = 1;
            state.rotation = self->rotation;
            PictureLayout layout;
            self->view.Paint(dc, self->holder, state, layout);
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProcW(window, id, wParam, lParam);
    }

    PictureView view;
    // Last, so that the window goes before what its paint uses.
    MaximizedBenchWindow window;
};

std::string PictureIn(const std::string& folder, int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "\\p%02d.jpg", index);
    return folder + name;
}

PictureRequest RequestFor(const std::string& path, const Rect& box, int rotation) {
    PictureRequest request;
    request.path = path;
    request.boxWidth = box.right - box.left;
    request.boxHeight = box.bottom - box.top;
    request.rotation = rotation;
    platform::ReadFileStamp(path, request.fileSize, request.writeTime);
    return request;
}

struct Parts {
    std::vector<double> read, decodeRead, decodeAlone, decode, fit, paint, decodeWarm, decodeFitting, fitLeft;
    std::vector<double> rowsFitted;
};

// The cold path of one picture taken apart, at one turn.
void MeasureParts(PaintWindow& window, const std::string& path, int rotation, Parts& parts) {
    const ShownArea area{window.Box(), rotation};
    Clock::time_point start = Clock::now();
    std::string bytes;
    platform::ReadWholeFile(path, bytes);
    parts.read.push_back(MillisecondsSince(start));

    start = Clock::now();
    auto picture = std::make_shared<DecodedPicture>();
    DecodeForShownArea(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), area, *picture);
    parts.decodeRead.push_back(MillisecondsSince(start));

    start = Clock::now();
    picture = std::make_shared<DecodedPicture>();
    DecodePictureFile(path, area, *picture);
    parts.decodeAlone.push_back(MillisecondsSince(start));

    // As the picture the user waits for is decoded.
    JpegDecodeRun bothCores;
    bothCores.threads = 2;
    start = Clock::now();
    picture = std::make_shared<DecodedPicture>();
    DecodePictureFile(path, area, *picture, bothCores);
    parts.decode.push_back(MillisecondsSince(start));

    window.rotation = rotation;
    window.holder.TakeDecoded(RequestFor(path, window.Box(), rotation), std::move(picture));
    const double firstPaint = window.Paint();
    const double repaint = window.Paint();
    parts.fit.push_back(firstPaint - repaint);
    parts.paint.push_back(repaint);

    // Into the memory the picture before left behind, as the reader decodes once it has shown one.
    auto buffers = std::make_shared<WarmBuffers>();
    JpegDecodeRun warm = bothCores;
    warm.buffers = buffers.get();
    DecodePictureFile(path, area, *buffers->NewPicture(), warm);
    start = Clock::now();
    auto warmPicture = buffers->NewPicture();
    DecodePictureFile(path, area, *warmPicture, warm);
    parts.decodeWarm.push_back(MillisecondsSince(start));
    warmPicture.reset();

    // And with the rows fitted as they come: the first paint fits only what is left.
    JpegDecodeRun asShown = warm;
    asShown.rows = window.FitAsDecoded(rotation);
    start = Clock::now();
    warmPicture = buffers->NewPicture();
    DecodePictureFile(path, area, *warmPicture, asShown);
    parts.decodeFitting.push_back(MillisecondsSince(start));
    parts.rowsFitted.push_back(window.RowsFittedWhileDecoded());
    window.holder.TakeDecoded(RequestFor(path, window.Box(), rotation), std::move(warmPicture));
    const double fittedPaint = window.Paint();
    parts.fitLeft.push_back(fittedPaint - window.Paint());
}

// A fresh reader shows the first picture and reads its neighbours ahead; the user jumps to the
// last at once. The time from the jump to the painted picture.
double MeasureJump(PaintWindow& window, const std::string& folder, int count) {
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    const Rect box = window.Box();
    const PictureRequest first = RequestFor(PictureIn(folder, 0), box, 0);
    window.holder.TakeDecoded(first, reader.Take(first, window.FitAsDecoded(0)));
    window.Paint();
    // The first picture has no previous one: its only neighbour is the next.
    reader.ReadAhead({RequestFor(PictureIn(folder, 1), box, 0)});
    const PictureRequest last = RequestFor(PictureIn(folder, count - 1), box, 0);
    const Clock::time_point start = Clock::now();
    window.holder.TakeDecoded(last, reader.Take(last, window.FitAsDecoded(0)));
    window.Paint();
    return MillisecondsSince(start);
}

// The same jump once the read-ahead is done: the user looked at the first picture for a moment.
double MeasureJumpAfterReadAhead(PaintWindow& window, const std::string& folder, int count) {
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    const Rect box = window.Box();
    const PictureRequest first = RequestFor(PictureIn(folder, 1), box, 0);
    window.holder.TakeDecoded(first, reader.Take(first, window.FitAsDecoded(0)));
    window.Paint();
    reader.ReadAhead({RequestFor(PictureIn(folder, 2), box, 0), RequestFor(PictureIn(folder, 0), box, 0)});
    while (reader.GetCounts().decodedByWorker < 2)
        std::this_thread::yield();
    const PictureRequest last = RequestFor(PictureIn(folder, count - 1), box, 0);
    const Clock::time_point start = Clock::now();
    window.holder.TakeDecoded(last, reader.Take(last, window.FitAsDecoded(0)));
    window.Paint();
    return MillisecondsSince(start);
}

// A held key steps through pictures that are only looked up, never decoded; when it stops, the
// picture it stopped on is decoded and painted. The time from the release to the painted picture.
double MeasureHeldKey(PaintWindow& window, const std::string& folder, int count) {
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    const Rect box = window.Box();
    for (int i = 2; i < count / 2; ++i)
        reader.Ready(RequestFor(PictureIn(folder, i), box, 0));
    const PictureRequest stop = RequestFor(PictureIn(folder, count / 2), box, 0);
    reader.Ready(stop);
    const Clock::time_point start = Clock::now();
    window.holder.TakeDecoded(stop, reader.Take(stop, window.FitAsDecoded(0)));
    window.Paint();
    return MillisecondsSince(start);
}

void PrintPart(const char* what, double ms, double djpeg) {
    std::printf("  %-46s %8.1f ms  %5.1f%% of djpeg 1/4\n", what, ms, 100.0 * ms / djpeg);
}

void PrintBeyond(const char* what, const std::vector<double>& big, const std::vector<double>& small, double djpeg) {
    const double beyond = Median(big) - Median(small);
    std::printf("%-34s %8.1f ms, over 640x480 %6.1f ms, beyond %8.1f ms  ratio to djpeg 1/4 %.3f\n", what,
                Median(big), Median(small), beyond, beyond / djpeg);
    std::printf("%-34s single rounds:", "");
    for (size_t i = 0; i < big.size() && i < small.size(); ++i)
        std::printf(" %.3f", (big[i] - small[i]) / djpeg);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("usage: cold_path_bench FOLDER SMALL_FOLDER DJPEG_QUARTER_MS (folders holding p00.jpg to "
                    "p21.jpg)\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string small = argv[2];
    const double djpeg = std::atof(argv[3]);
    const int pictures = 22;
    const int rounds = 5;
    PaintWindow window;
    const Rect box = window.Box();
    std::printf("maximized client area %dx%d, djpeg 1/4 %.1f ms\n", box.right - box.left, box.bottom - box.top,
                djpeg);

    for (int rotation : {0, 90}) {
        Parts parts;
        for (int round = 0; round < rounds; ++round)
            MeasureParts(window, PictureIn(folder, round % 2), rotation, parts);
        std::printf("cold path, turned %d, medians of %d rounds:\n", rotation, rounds);
        PrintPart("reading the file whole", Median(parts.read), djpeg);
        PrintPart("decode of the file read whole, one core", Median(parts.decodeRead), djpeg);
        PrintPart("decode as the file is read, one core", Median(parts.decodeAlone), djpeg);
        PrintPart("decode as the file is read, both cores", Median(parts.decode), djpeg);
        PrintPart("fitting and turning (first paint - repaint)", Median(parts.fit), djpeg);
        PrintPart("painting (repaint)", Median(parts.paint), djpeg);
        PrintPart("decode into memory left behind, both cores", Median(parts.decodeWarm), djpeg);
        PrintPart("the same, fitting the rows as they come", Median(parts.decodeFitting), djpeg);
        PrintPart("fitting left at the first paint", Median(parts.fitLeft), djpeg);
        std::printf("  %-46s %8.0f\n", "upright rows fitted during the decode", Median(parts.rowsFitted));
        PrintPart("sum as the program goes", Median(parts.decodeFitting) + Median(parts.fitLeft) + Median(parts.paint),
                  djpeg);
    }

    std::vector<double> jumps, smallJumps, released, smallReleased, laterJumps, smallLaterJumps;
    for (int round = 0; round < rounds; ++round) {
        smallJumps.push_back(MeasureJump(window, small, pictures));
        jumps.push_back(MeasureJump(window, folder, pictures));
        smallReleased.push_back(MeasureHeldKey(window, small, pictures));
        released.push_back(MeasureHeldKey(window, folder, pictures));
        smallLaterJumps.push_back(MeasureJumpAfterReadAhead(window, small, pictures));
        laterJumps.push_back(MeasureJumpAfterReadAhead(window, folder, pictures));
    }
    std::printf("medians of %d rounds:\n", rounds);
    PrintBeyond("jump right after the start", jumps, smallJumps, djpeg);
    PrintBeyond("sharp picture after a held key", released, smallReleased, djpeg);
    PrintBeyond("jump once the read-ahead is done", laterJumps, smallLaterJumps, djpeg);
    return 0;
}
