// Showing camera-sized pictures in the maximized main window: a step to another picture, a refresh
// of the same picture (Space, a turn, a resize) and ten wheel steps with Ctrl, each beside the decode
// alone (reading the file and OleLoadPicture) of the same file in the same run. Prints figures split
// into read, decode and paint, and the program's private bytes; asserts nothing.
//
//   bench/view/run-picture-bench.sh [BUILD_DIR]
// makes two 6000x4000 JPEG files with ImageMagick, links them as the pictures p00.jpg to p21.jpg of a
// folder (even numbers one picture, odd the other) and runs this under Wine in the test prefix.
#include <windows.h>
#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "res/resource.h"
#include "view/picture_holder.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Committed private memory of the process: what Windows counts as its private bytes.
double PrivateMegabytes() {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    const char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof(region)) == sizeof(region)) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total / (1024.0 * 1024.0);
}

struct Timing {
    double command = 0.0;
    double paint = 0.0;
    double Total() const { return command + paint; }
};

// One command as the user gives it, then the paint it causes, each timed.
class Window {
public:
    explicit Window(MainDialog& driven) : dialog(driven) {}

    Timing Command(int id) {
        return Timed([&] { SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); });
    }
    Timing Key(UINT key) { return Timed([&] { SendMessageW(dialog.Window(), WM_KEYDOWN, key, 0); }); }
    Timing Wheel(int delta, bool control) {
        return Timed([&] {
            BYTE keys[256] = {};
            GetKeyboardState(keys);
            keys[VK_CONTROL] = control ? 0x80 : 0;
            SetKeyboardState(keys);
            POINT centre{400, 300};
            ClientToScreen(dialog.Window(), &centre);
            SendMessageW(dialog.Window(), WM_MOUSEWHEEL, MAKEWPARAM(control ? MK_CONTROL : 0, delta),
                         MAKELPARAM(centre.x, centre.y));
            keys[VK_CONTROL] = 0;
            SetKeyboardState(keys);
        });
    }
    Timing Resize(int change) {
        return Timed([&] {
            RECT outer{};
            GetWindowRect(dialog.Window(), &outer);
            SetWindowPos(dialog.Window(), nullptr, 0, 0, outer.right - outer.left + change,
                         outer.bottom - outer.top + change, SWP_NOMOVE | SWP_NOZORDER);
        });
    }

private:
    template <typename Action> Timing Timed(Action action) {
        Timing timing;
        const Clock::time_point start = Clock::now();
        action();
        timing.command = MillisecondsSince(start);
        const Clock::time_point painting = Clock::now();
        UpdateWindow(dialog.Window());
        timing.paint = MillisecondsSince(painting);
        return timing;
    }

    MainDialog& dialog;
};

struct DecodeAlone {
    double read;
    double decode;
    double Total() const { return read + decode; }
};

DecodeAlone MeasureDecodeAlone(const std::string& path) {
    DecodeAlone result{};
    const Clock::time_point start = Clock::now();
    HGLOBAL block = nullptr;
    const long long size = ReadFileToGlobalMemory(path, &block);
    result.read = MillisecondsSince(start);
    const Clock::time_point decoding = Clock::now();
    PictureHolder picture;
    if (size < 0 || !picture.LoadFromMemory(block, size))
        std::printf("cannot decode %s\n", path.c_str());
    result.decode = MillisecondsSince(decoding);
    return result;
}

void Print(const char* what, const Timing& timing, double reference) {
    std::printf("%-34s %8.1f ms (command %8.1f, paint %6.1f)  ratio %.3f\n", what, timing.Total(), timing.command,
                timing.paint, timing.Total() / reference);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: picture_bench FOLDER (holding p00.jpg to p21.jpg)\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int pictures = 22;
    std::vector<ImageEntry> entries(pictures);
    for (int i = 0; i < pictures; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "\\p%02d.jpg", i);
        entries[static_cast<size_t>(i)].SetPath(folder + name);
    }
    const std::string first = entries[0].path;
    const std::string second = entries[1].path;
    OleInitialize(nullptr);

    MainDialog dialog;
    if (!dialog.Create())
        return 1;
    ShowWindow(dialog.Window(), SW_MAXIMIZE);
    dialog.catalogue.Fill(entries);
    Window window(dialog);
    window.Command(IDC_FIRST);
    RECT client{};
    GetClientRect(dialog.Window(), &client);
    std::printf("maximized client area %ldx%ld, pictures %s and %s\n", client.right, client.bottom, first.c_str(),
                second.c_str());
    std::printf("private bytes with one picture shown: %.1f MB\n", PrivateMegabytes());

    const int rounds = 3;
    std::vector<double> reads, decodes, alone, steps, stepCommands, stepPaints, refreshes, turns, resizes, wheels;
    std::uint64_t wheelDecodes = 0;
    for (int round = 0; round < rounds; ++round) {
        const DecodeAlone reference = MeasureDecodeAlone(round % 2 ? first : second);
        reads.push_back(reference.read);
        decodes.push_back(reference.decode);
        alone.push_back(reference.Total());

        const Timing step = window.Command(IDC_NEXT);
        steps.push_back(step.Total());
        stepCommands.push_back(step.command);
        stepPaints.push_back(step.paint);
        refreshes.push_back(window.Key(VK_SPACE).Total());
        turns.push_back(window.Command(IDC_ROTATE_LEFT).Total());
        resizes.push_back(window.Resize(round % 2 ? 40 : -40).Total());
        ShowWindow(dialog.Window(), SW_MAXIMIZE);
        UpdateWindow(dialog.Window());

        const std::uint64_t before = dialog.picture.Generation();
        const Timing wheel = window.Wheel(round % 2 ? 120 : -120, true);
        wheels.push_back(wheel.Total());
        wheelDecodes = std::max(wheelDecodes, dialog.picture.Generation() - before);
    }

    const double reference = Median(alone);
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-34s %8.1f ms (read %6.1f, decode %8.1f)\n", "decode alone (reference)", reference, Median(reads),
                Median(decodes));
    Print("step to another picture", {Median(stepCommands), Median(stepPaints)}, reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 1.10)\n", "  step, total", Median(steps), Median(steps) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "refresh of the same picture: Space", Median(refreshes),
                Median(refreshes) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "  a turn", Median(turns), Median(turns) / reference);
    std::printf("%-34s %8.1f ms  ratio %.3f (limit 0.15)\n", "  a resize", Median(resizes), Median(resizes) / reference);
    std::printf("%-34s %8.1f ms, decodes at most %llu per ten steps (limit 1)\n", "ten wheel steps with Ctrl",
                Median(wheels), static_cast<unsigned long long>(wheelDecodes));

    const HDC screen = GetDC(nullptr);
    const double pictureBytes = static_cast<double>(dialog.picture.WidthPixels(screen)) *
                                dialog.picture.HeightPixels(screen) * 4 / (1024.0 * 1024.0);
    ReleaseDC(nullptr, screen);
    const double privateBytes = PrivateMegabytes();
    std::printf("private bytes with a picture shown: %.1f MB (decoded picture %.1f MB + 40 MB = limit %.1f MB)\n",
                privateBytes, pictureBytes, pictureBytes + 40.0);
    DestroyWindow(dialog.Window());
    OleUninitialize();
    return 0;
}
