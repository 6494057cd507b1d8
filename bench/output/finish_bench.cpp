// Filing about 1 GB of camera pictures (120 of 8.7 MB) into the image library's date folders as the
// finish does it (read, written beside its place, read back past the cache and compared, put in
// place, listed in the date folder's information file) beside the system's plain CopyFileW of the same
// files into one folder, in the same run. The figure is their ratio; the goal is at most 1.5. Seven
// rounds run both into emptied folders, each after a pause for the disk to settle, the one first in
// one round and the other in the next, so that neither always meets the disk in the same state; the
// figure is the median of the rounds' ratios. Prints figures, asserts nothing.
//
// Runs under Wine in the test prefix:
//   WINEPREFIX=<build>/wine-prefix tools/wine-run.sh <build>/bench/output/finish_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "catalogue/image_catalogue.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "station_filing.h"

namespace {

constexpr int PictureCount = 120;
constexpr DWORD SettleMilliseconds = 3000;
constexpr int Rounds = 7;
constexpr size_t PictureBytes = 8'700'000;

using bench::Clock;
using bench::RemoveTree;
using bench::SecondsSince;

double PlainCopy(const std::vector<std::string>& paths, const std::string& target) {
    platform::MakeDirectory(target);
    const Clock::time_point start = Clock::now();
    for (const std::string& path : paths) {
        const std::string copy = target + path.substr(path.rfind('\\'));
        CopyFileW(platform::Widen(path).c_str(), platform::Widen(copy).c_str(), FALSE);
    }
    return SecondsSince(start);
}

double FileIntoLibrary(const std::vector<std::string>& paths, const std::string& library, int& notDone) {
    platform::MakeDirectory(library);
    ImageCatalogue catalogue = bench::SelectedCatalogue(paths);
    const Clock::time_point start = Clock::now();
    notDone = bench::FileSelected(catalogue, library, platform::RunTag());
    return SecondsSince(start);
}

} // namespace

int main() {
    const std::string root = bench::TempFolder("finish_bench");
    RemoveTree(root);
    platform::MakeDirectory(root);
    std::vector<std::string> paths;
    if (!bench::MakePictures(root + "\\card", PictureCount, PictureBytes, 27, paths)) {
        std::printf("could not make the pictures in %s\n", root.c_str());
        return 1;
    }
    const double megabytes = static_cast<double>(PictureCount) * PictureBytes / 1e6;
    std::printf("%d pictures, %.0f MB in all\n", PictureCount, megabytes);
    std::printf("%-7s %-20s %10s %10s %8s\n", "round", "run", "seconds", "MB/s", "ratio");
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        double plain = 0;
        double filing = 0;
        int notDone = 0;
        for (int turn = 0; turn < 2; ++turn) {
            // The disk finishes the last run's writing and freeing before the next is timed.
            Sleep(SettleMilliseconds);
            if ((turn == 0) == (round % 2 == 0)) {
                plain = PlainCopy(paths, root + "\\plain");
                RemoveTree(root + "\\plain");
            } else {
                filing = FileIntoLibrary(paths, root + "\\library", notDone);
                RemoveTree(root + "\\library");
            }
        }
        ratios.push_back(filing / plain);
        std::printf("%-7d %-20s %10.2f %10.0f\n", round + 1, "CopyFileW", plain, megabytes / plain);
        std::printf("%-7d %-20s %10.2f %10.0f %8.2f  (%d not done)\n", round + 1, "filing, verified", filing,
                    megabytes / filing, ratios.back(), notDone);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio filing / CopyFileW, median of the rounds: %.2f (goal: at most 1.5)\n", ratios[ratios.size() / 2]);
    RemoveTree(root);
    return 0;
}
