// Showing camera-sized pictures in a maximized window as the main window shows them (the picture
// holder's load when the file changed, the view's paint): a step to another picture, a refresh of
// the same picture (Space, a turn, a resize) and ten wheel steps with Ctrl, each beside the decodes
// alone of the same file in the same run (reading the file and the platform's OleLoadPicture;
// libjpeg-turbo at 1/4 and at full size), and the same step over 640x480 pictures. Prints figures
// split into read, decode and paint, and the program's private bytes; asserts nothing.
//
//   bench/view/run-picture-bench.sh [BUILD_DIR]
// makes two 6000x4000 and two 640x480 JPEG files with ImageMagick, links them as the pictures p00.jpg
// to p21.jpg of one folder each (even numbers one picture, odd the other) and runs this under Wine in
// the test prefix.
#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/bench_window.h"
#include "catalogue/image_catalogue.h"
#include "decode/jpeg_decode.h"
#include "view/browsing/navigation.h"
#include "view/browsing/selection.h"
#include "view/picture/picture_holder.h"
#include "view/picture/picture_view.h"

namespace {

struct Memory {
    double privateCommitted = 0.0;
    double mappedCommitted = 0.0;
    double privateUsage = 0.0;
    double workingSet = 0.0;
};

// The process's memory in megabytes: committed private and mapped (not program image) regions, and
// what the system counts as its private usage and working set.
Memory MeasureMemory() {
    Memory memory;
    std::size_t privateBytes = 0;
    std::size_t mappedBytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    const char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            privateBytes += region.RegionSize;
        if (region.State == MEM_COMMIT && region.Type == MEM_MAPPED)
            mappedBytes += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    const double megabyte = 1024.0 * 1024.0;
    memory.privateCommitted = privateBytes / megabyte;
    memory.mappedCommitted = mappedBytes / megabyte;
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof(counters))) {
        memory.privateUsage = counters.PrivateUsage / megabyte;
        memory.workingSet = counters.WorkingSetSize / megabyte;
    }
    return memory;
}

void PrintMemory(const char* when, const Memory& memory) {
    std::printf("%s: committed private %.1f MB, committed mapped %.1f MB, PrivateUsage %.1f MB, working set "
                "%.1f MB\n",
                when, memory.privateCommitted, memory.mappedCommitted, memory.privateUsage, memory.workingSet);
}

struct Timing {
    double command = 0.0;
    double paint = 0.0;
    double Total() const { return command + paint; }
};

// A maximized window that shows the catalogue's current picture the way the main window does: a
// refresh loads the current picture when its file changed and invalidates, the paint draws it.
class PictureWindow {
public:
    explicit PictureWindow(std::vector<ImageEntry> entries) {
        catalogue.Fill(std::move(entries));
        window.Open(L"PictureBench", L"picture bench", Procedure, this);
    }

    HWND Window() const { return window.Handle(); }

    Timing Step() {
        return Timed([&] { catalogue.current = NextPicture(catalogue, false); });
    }
    Timing Select() {
        return Timed([&] { ToggleCurrentSelection(catalogue); });
    }
    Timing Turn() {
        return Timed([&] { catalogue.CurrentEntry().rotation += 90; });
    }
    Timing Wheel(int delta) {
        return Timed([&] { catalogue.current = WheelPicture(catalogue, false, delta, true); });
    }
    Timing Resize(int change) {
        return Timed([&] {
            RECT outer{};
            GetWindowRect(window.Handle(), &outer);
            SetWindowPos(window.Handle(), nullptr, 0, 0, outer.right - outer.left + change, outer.bottom - outer.top + change,
                         SWP_NOMOVE | SWP_NOZORDER);
        });
    }

    ImageCatalogue catalogue;
    PictureHolder picture;

private:
    void Refresh() {
        picture.SetShownArea(
            ShownArea{window.ClientBox(), catalogue.count > 0 ? catalogue.CurrentEntry().rotation : 0});
        picture.LoadIfChanged(catalogue.count > 0 ? catalogue.CurrentEntry().path : std::string());
        InvalidateRect(window.Handle(), nullptr, TRUE);
    }

    template <typename Action> Timing Timed(Action action) {
        Timing timing;
        const Clock::time_point start = Clock::now();
        action();
        Refresh();
        timing.command = MillisecondsSince(start);
        const Clock::time_point painting = Clock::now();
        UpdateWindow(window.Handle());
        timing.paint = MillisecondsSince(painting);
        return timing;
    }

    void Paint() {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window.Handle(), &paint);
        const ImageEntry& entry = catalogue.CurrentEntry();
        PictureViewState state;
        state.box = window.ClientBox();
        state.count = catalogue.count;
        state.current = catalogue.current;
        state.selected = entry.selected != 0;
        state.rotation = entry.rotation;
        PictureLayout layout;
        view.Paint(dc, picture, state, layout);
        EndPaint(window.Handle(), &paint);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
        auto* self = BenchWindowOwner<PictureWindow>(window, id, lParam);
        if (id == WM_PAINT && self) {
            self->Paint();
            return 0;
        }
        if (id == WM_SIZE && self)
            self->Refresh();
        return DefWindowProcW(window, id, wParam, lParam);
    }

    PictureView view;
    // Last, so that the window goes before what its paint uses.
    MaximizedBenchWindow window;
};

struct DecodeAlone {
    double read;
    double decode;
    double Total() const { return read + decode; }
};

// Reads the file into a block and times the decoder on it; decode takes the block and its size and
// is false when it cannot decode.
template <typename Decoder> DecodeAlone MeasureDecode(const std::string& path, Decoder decode) {
    DecodeAlone result{};
    const Clock::time_point start = Clock::now();
    HGLOBAL block = nullptr;
    const long long size = ReadFileToGlobalMemory(path, &block);
    result.read = MillisecondsSince(start);
    const Clock::time_point decoding = Clock::now();
    if (size < 0 || !decode(block, size))
        std::printf("cannot decode %s\n", path.c_str());
    result.decode = MillisecondsSince(decoding);
    return result;
}

// The platform's picture service on the file, as the program decoded every picture before.
DecodeAlone MeasurePlatformDecode(const std::string& path) {
    return MeasureDecode(path, [](HGLOBAL block, long long size) {
        IPicture* picture = DecodeWithPlatform(block, size);
        if (picture)
            picture->Release();
        return picture != nullptr;
    });
}

// libjpeg-turbo alone on the file at one scale.
DecodeAlone MeasureLibraryDecode(const std::string& path, int scaleEighths) {
    return MeasureDecode(path, [scaleEighths](HGLOBAL block, long long size) {
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
        DecodedPicture picture;
        const bool decoded = bytes && DecodeJpeg(bytes, static_cast<std::size_t>(size), scaleEighths,
                                                 JpegFullPixelLimit, picture) == JpegDecodeOk;
        GlobalUnlock(block);
        GlobalFree(block);
        return decoded;
    });
}

std::vector<ImageEntry> PicturesIn(const std::string& folder, int count) {
    std::vector<ImageEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "\\p%02d.jpg", i);
        entries[static_cast<size_t>(i)].SetPath(folder + name);
    }
    return entries;
}

void Print(const char* what, const Timing& timing, double reference) {
    std::printf("%-34s %8.1f ms (command %8.1f, paint %6.1f)  ratio %.3f\n", what, timing.Total(), timing.command,
                timing.paint, timing.Total() / reference);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: picture_bench FOLDER SMALL_FOLDER (each holding p00.jpg to p21.jpg)\n");
        return 2;
    }
    const int pictures = 22;
    const std::vector<ImageEntry> entries = PicturesIn(argv[1], pictures);
    const std::string first = entries[0].path;
    const std::string second = entries[1].path;
    OleInitialize(nullptr);

    // The same steps over small pictures first, in a window of their own: what a step costs beyond
    // the decode.
    std::vector<double> smallSteps;
    {
        PictureWindow small(PicturesIn(argv[2], pictures));
        small.Step();
        for (int i = 0; i < 5; ++i)
            smallSteps.push_back(small.Step().Total());
    }

    PictureWindow window(entries);
    window.Step();
    RECT client{};
    GetClientRect(window.Window(), &client);
    std::printf("maximized client area %ldx%ld, pictures %s and %s\n", client.right, client.bottom, first.c_str(),
                second.c_str());
    PrintMemory("memory with one picture shown", MeasureMemory());

    const int rounds = 3;
    std::vector<double> reads, decodes, alone, quarters, fulls, steps, stepCommands, stepPaints, refreshes, turns,
        resizes, wheels;
    std::uint64_t wheelDecodes = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string& path = round % 2 ? first : second;
        const DecodeAlone reference = MeasurePlatformDecode(path);
        reads.push_back(reference.read);
        decodes.push_back(reference.decode);
        alone.push_back(reference.Total());
        quarters.push_back(MeasureLibraryDecode(path, 2).Total());
        fulls.push_back(MeasureLibraryDecode(path, 8).Total());

        const Timing step = window.Step();
        steps.push_back(step.Total());
        stepCommands.push_back(step.command);
        stepPaints.push_back(step.paint);
        refreshes.push_back(window.Select().Total());
        turns.push_back(window.Turn().Total());
        resizes.push_back(window.Resize(round % 2 ? 40 : -40).Total());
        ShowWindow(window.Window(), SW_MAXIMIZE);
        UpdateWindow(window.Window());

        const std::uint64_t before = window.picture.Generation();
        const Timing wheel = window.Wheel(round % 2 ? 120 : -120);
        wheels.push_back(wheel.Total());
        wheelDecodes = std::max(wheelDecodes, window.picture.Generation() - before);
    }

    const double reference = Median(alone);
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-34s %8.1f ms (read %6.1f, decode %8.1f)\n", "platform decode alone (reference)", reference,
                Median(reads), Median(decodes));
    std::printf("%-34s %8.1f ms\n", "libjpeg-turbo alone at 1/4", Median(quarters));
    std::printf("%-34s %8.1f ms\n", "libjpeg-turbo alone at 1/1", Median(fulls));
    const double smallStep = Median(smallSteps);
    std::printf("%-34s %8.1f ms\n", "step over 640x480 pictures", smallStep);
    std::printf("%-34s %8.1f ms  ratio to the 640x480 step %.2f, beyond it %.1f ms = %.2f x libjpeg-turbo at 1/4\n",
                "step over 6000x4000 pictures", Median(steps), Median(steps) / smallStep, Median(steps) - smallStep,
                (Median(steps) - smallStep) / Median(quarters));
    Print("step to another picture", {Median(stepCommands), Median(stepPaints)}, reference);
    std::printf("%-34s (command is the read and the decode of the next file)\n", "");
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 1.10)\n", "  step, total", Median(steps), Median(steps) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "refresh of the same picture: Space", Median(refreshes),
                Median(refreshes) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "  a turn", Median(turns), Median(turns) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "  a resize", Median(resizes),
                Median(resizes) / reference);
    std::printf("%-34s %8.1f ms, decodes at most %llu per ten steps (limit 1)\n", "ten wheel steps with Ctrl",
                Median(wheels), static_cast<unsigned long long>(wheelDecodes));

    const HDC screen = GetDC(nullptr);
    const double pictureBytes = static_cast<double>(window.picture.WidthPixels(screen)) *
                                window.picture.HeightPixels(screen) * 4 / (1024.0 * 1024.0);
    ReleaseDC(nullptr, screen);
    PrintMemory("memory with a picture shown after the rounds", MeasureMemory());
    std::printf("limit: decoded picture %.1f MB + 40 MB = %.1f MB\n", pictureBytes, pictureBytes + 40.0);
    OleUninitialize();
    return 0;
}
