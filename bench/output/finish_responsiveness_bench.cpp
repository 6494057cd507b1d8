// How long the main window takes to answer a message while "コピー＆終了" copies pictures: a thread of
// its own sends the window WM_NULL every 100 ms and times each answer, from the press of the button to
// the end of the window. The reference, in the same run, is the same probing while the window thread
// copies the same files with CopyFileW itself, as the finish once did. Prints the number of probes,
// the median and the largest answer of each, and how long each copied; asserts nothing.
//
//   bench/output/run-finish-responsiveness-bench.sh [BUILD_DIR]
// makes a folder of a few hundred MB of pictures once and runs this under Wine in the test prefix.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/main_dialog.h"
#include "app/settings.h"
#include "catalogue/folder_loading.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/modal_script.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sends the window WM_NULL every 100 ms from a thread of its own and keeps how long each answer took.
class Prober {
public:
    explicit Prober(HWND window) : thread([this, window] { Probe(window); }) {}
    Prober(const Prober&) = delete;
    Prober& operator=(const Prober&) = delete;
    ~Prober() { Stop(); }

    std::vector<double> Stop() {
        stopping = true;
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
                return;
            answers.push_back(MillisecondsSince(start));
            next += std::chrono::milliseconds(100);
            if (next < Clock::now())
                next = Clock::now();
            std::this_thread::sleep_until(next);
        }
    }

    std::atomic<bool> stopping{false};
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

std::vector<std::string> PicturesOf(const MainDialog& dialog) {
    std::vector<std::string> paths;
    for (int i = 0; i < dialog.catalogue.count; ++i)
        paths.push_back(dialog.catalogue.entries[static_cast<size_t>(i)].path);
    return paths;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: finish_responsiveness_bench SOURCE_FOLDER DESTINATION_FOLDER\n");
        return 2;
    }
    const std::string source = platform::Narrow(argv[1]);
    const std::string destination = platform::Narrow(argv[2]);
    const std::string reference = destination + "\\reference";
    const std::string finished = destination + "\\finish";
    CreateDirectoryW(platform::Widen(reference).c_str(), nullptr);
    CreateDirectoryW(platform::Widen(finished).c_str(), nullptr);

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring settings = std::wstring(temp) + L"finish_responsiveness_bench.ini";
    const std::string settingsText = "[data]\r\nbMaxScreen=0\r\ndes=" + finished + "\r\n";
    platform::WriteFileWhole(platform::Narrow(settings),
                             [&](std::FILE* file) { std::fwrite(settingsText.data(), 1, settingsText.size(), file); });
    settingsPath = platform::SystemPath(settings);

    MainDialog dialog;
    if (!dialog.Create()) {
        std::fprintf(stderr, "the main window could not be made\n");
        return 1;
    }
    LoadFolder(dialog.catalogue, source, 1);
    // Every picture selected and marked, so that the finish copies all of them with their point files.
    for (ImageEntry& entry : dialog.catalogue.Pictures()) {
        entry.selected = 1;
        entry.pupil1[0] = -0.15;
        entry.pupil1[1] = 0.1;
        entry.pupil2[0] = 0.15;
        entry.pupil2[1] = 0.1;
    }
    dialog.RefreshCurrentImage();
    UpdateWindow(dialog.Window());
    const std::vector<std::string> pictures = PicturesOf(dialog);
    std::printf("%zu pictures in %s\n", pictures.size(), source.c_str());

    {
        Prober prober(dialog.Window());
        const Clock::time_point start = Clock::now();
        for (const std::string& picture : pictures) {
            const std::string name = picture.substr(picture.find_last_of('\\') + 1);
            CopyFileW(platform::Widen(picture).c_str(), platform::Widen(reference + "\\" + name).c_str(), FALSE);
        }
        const double seconds = MillisecondsSince(start) / 1000.0;
        Print("reference, CopyFileW on the window thread", prober.Stop(), seconds);
    }

    ModalScript script({
        {ModalScript::WithText(L"コピー先フォルダーの指定"),
         [&](HWND window) {
             platform::WriteWindowText(GetDlgItem(window, IDC_DESTINATION_FOLDER), finished);
             PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
         }},
        {ModalScript::WithText(L"処理を実行します"), ModalScript::Press(IDOK)},
    });
    Prober prober(dialog.Window());
    const Clock::time_point start = Clock::now();
    SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    const double seconds = MillisecondsSince(start) / 1000.0;
    Print("finish (コピー＆終了, add mode)", prober.Stop(), seconds);
    if (!script.Finished() || !script.unexpected.empty())
        std::printf("the finish did not run as expected: %zu windows nobody expected\n", script.unexpected.size());
    return 0;
}
