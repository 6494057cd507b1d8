// How long a window takes to answer a message while the finish's steps copy pictures: a thread of its
// own sends the window WM_NULL every 100 ms and times each answer. The steps file the pictures of a
// folder as the finish's add mode does (copied, read back and compared, each with its point file)
// through the finish's runner (a worker under the progress window, over the window); the reference, in
// the same run, is the same probing while the window thread copies the same files with CopyFileW
// itself, as the finish once did. Prints the number of probes, the median and the largest
// answer of each, and how long each copied; asserts nothing.
//
//   bench/output/run-finish-responsiveness-bench.sh [BUILD_DIR]
// makes a folder of 1 GB of pictures once and runs this under Wine in the test prefix.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "bench/bench_window.h"
#include "output/finish_plan.h"
#include "output/finish_steps.h"
#include "output/finish_work.h"
#include "platform/file_operations.h"
#include "platform/text.h"

namespace {

// Sends the window WM_NULL every 100 ms from a thread of its own and keeps how long each answer took.
class Prober {
public:
    explicit Prober(HWND window) : thread([this, window] { Probe(window); }) {}
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;
    ~Prober() { Stop(); }

    // Called on the window thread, which answers the probe still waiting for it meanwhile.
    std::vector<double> Stop() {
        stopping = true;
        while (!ended) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
            Sleep(1);
        }
        if (thread.joinable())
            thread.join();
        return answers;
    }

private:
    void Probe(HWND window) {
        Clock::time_point next = Clock::now();
        while (!stopping) {
            const Clock::time_point start = Clock::now();
            DWORD_PTR result = 0;
            // A window that is gone answers at once with a failure: the run is over.
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 600000, &result))
                break;
            answers.push_back(MillisecondsSince(start));
            next += std::chrono::milliseconds(100);
            if (next < Clock::now())
                next = Clock::now();
            std::this_thread::sleep_until(next);
        }
        ended = true;
    }

    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};
    std::vector<double> answers;
    std::thread thread;
};

void Print(const char* what, std::vector<double> answers, double seconds) {
    std::sort(answers.begin(), answers.end());
    if (answers.empty()) {
        std::printf("%s: no probe answered; copied in %.2f s\n", what, seconds);
        return;
    }
    const auto late = std::count_if(answers.begin(), answers.end(), [](double answer) { return answer > 250.0; });
    std::printf("%s: %zu probes, median answer %.1f ms, largest %.1f ms, %ld over 250 ms; copied in %.2f s\n", what,
                answers.size(), answers[answers.size() / 2], answers.back(), static_cast<long>(late), seconds);
}

// The files of a folder, by name.
std::vector<std::wstring> FilesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// A window that paints itself, as the main window stands over a finish.
class PaintedWindow {
public:
    PaintedWindow() {
        window =
            CreateBenchWindow(L"FinishResponsivenessBench", L"finish responsiveness bench", DefWindowProcW, nullptr);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    ~PaintedWindow() { DestroyWindow(window); }
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    HWND window = nullptr;
};

bool CopyPicture(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: finish_responsiveness_bench SOURCE_FOLDER DESTINATION_FOLDER\n");
        return 2;
    }
    const std::wstring source = argv[1];
    const std::wstring reference = std::wstring(argv[2]) + L"\\reference";
    const std::wstring finished = std::wstring(argv[2]) + L"\\finish";
    CreateDirectoryW(reference.c_str(), nullptr);
    CreateDirectoryW(finished.c_str(), nullptr);
    const std::vector<std::wstring> pictures = FilesOf(source);
    std::printf("%zu pictures in %s\n", pictures.size(), platform::Narrow(source).c_str());
    PaintedWindow owner;

    {
        Prober prober(owner.window);
        const Clock::time_point start = Clock::now();
        for (const std::wstring& name : pictures)
            CopyPicture(source + L"\\" + name, reference + L"\\" + name);
        const double seconds = MillisecondsSince(start) / 1000.0;
        Print("reference, CopyFileW on the window thread", prober.Stop(), seconds);
    }

    FinishPlan plan;
    plan.folder = platform::Narrow(finished);
    for (const std::wstring& name : pictures)
        plan.pictures.push_back({static_cast<int>(plan.pictures.size()), platform::Narrow(source + L"\\" + name),
                                 "Standard Point Information File\r\n"});
    platform::SystemFileOperations files;
    PictureFinisher finisher(files, plan);
    int done = 0;
    Prober prober(owner.window);
    const Clock::time_point start = Clock::now();
    const int ran = RunFinishSteps(owner.window, static_cast<int>(pictures.size()),
                                   [&](int index) { done += finisher.Finish(index).Done() ? 1 : 0; });
    const double seconds = MillisecondsSince(start) / 1000.0;
    Print("the finish's runner, verified filing on its worker", prober.Stop(), seconds);
    std::printf("%d of %zu steps ran, %d pictures done\n", ran, pictures.size(), done);
    return 0;
}
