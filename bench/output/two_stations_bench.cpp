// Two stations filing 120 camera pictures each into one image library at the same moment, against one
// station filing the same 240 pictures alone, in the same run. Both cards hold the same names of the
// same day, so every picture of the second goes in under a numbered name, and both update the one date
// folder's information file, each under its lock. The lock guards only the list's update, never the
// copying, so together they should take at most 1.2 times as long as the one alone. The stations are
// two threads, each with its own files and its own run's name, started together on one signal. Three
// rounds run both into emptied libraries, each after a pause for the disk to settle, in turns; the
// figure is the median of the rounds' ratios. Prints figures, asserts nothing.
//
// Runs under Wine in the test prefix:
//   WINEPREFIX=<build>/wine-prefix tools/wine-run.sh <build>/bench/output/two_stations_bench.exe
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_pictures.h"
#include "catalogue/directory_scan.h"
#include "catalogue/image_catalogue.h"
#include "platform/file_system.h"
#include "station_filing.h"

namespace {

constexpr int PerStation = 120;
constexpr size_t PictureBytes = 2'000'000;
constexpr DWORD SettleMilliseconds = 3000;
constexpr int Rounds = 3;

using bench::Clock;
using bench::SecondsSince;

// Files the pictures into library as one station's finish does; how many were not done.
int FileAsStation(const std::vector<std::string>& paths, const std::string& library, const std::string& runTag) {
    ImageCatalogue catalogue = bench::SelectedCatalogue(paths);
    return bench::FileSelected(catalogue, library, runTag);
}

// Both stations, each on its own card, started together.
double Together(const std::vector<std::string>& first, const std::vector<std::string>& second,
                const std::string& library, int& notDone) {
    std::mutex mutex;
    std::condition_variable signal;
    bool go = false;
    int notDoneOf[2] = {0, 0};
    const auto station = [&](int which, const std::vector<std::string>& paths) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            signal.wait(lock, [&] { return go; });
        }
        notDoneOf[which] = FileAsStation(paths, library, platform::RunTag() + "-" + std::to_string(which));
    };
    std::thread one(station, 0, std::cref(first));
    std::thread two(station, 1, std::cref(second));
    const Clock::time_point start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
    }
    signal.notify_all();
    one.join();
    two.join();
    notDone = notDoneOf[0] + notDoneOf[1];
    return SecondsSince(start);
}

double Alone(const std::vector<std::string>& all, const std::string& library, int& notDone) {
    const Clock::time_point start = Clock::now();
    notDone = FileAsStation(all, library, platform::RunTag());
    return SecondsSince(start);
}

// The pictures a library holds, in all its date folders, without the information files.
int FiledPictures(const std::string& library) {
    int count = 0;
    DirectoryScan folders(library + "\\*.*", DirectoriesOnly);
    while (const std::string* folder = folders.Next()) {
        DirectoryScan files(*folder + "\\*.*", FilesOnly);
        while (const std::string* file = files.Next())
            count += file->find("_imageloader.txt") == std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace

int main() {
    const std::string root = bench::TempFolder("two_stations_bench");
    bench::RemoveTree(root);
    platform::MakeDirectory(root);
    std::vector<std::string> first;
    std::vector<std::string> second;
    if (!bench::MakePictures(root + "\\card1", PerStation, PictureBytes, 27, first) ||
        !bench::MakePictures(root + "\\card2", PerStation, PictureBytes, 28, second)) {
        std::printf("could not make the pictures in %s\n", root.c_str());
        return 1;
    }
    std::vector<std::string> all = first;
    all.insert(all.end(), second.begin(), second.end());
    std::printf("2 x %d pictures of %.1f MB\n", PerStation, PictureBytes / 1e6);
    std::printf("%-7s %-28s %10s %8s %10s\n", "round", "run", "seconds", "ratio", "filed");
    const std::string library = root + "\\library";
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        double together = 0;
        double alone = 0;
        int notDoneTogether = 0;
        int notDoneAlone = 0;
        int filedTogether = 0;
        int filedAlone = 0;
        for (int turn = 0; turn < 2; ++turn) {
            Sleep(SettleMilliseconds);
            platform::MakeDirectory(library);
            if ((turn == 0) == (round % 2 == 0)) {
                together = Together(first, second, library, notDoneTogether);
                filedTogether = FiledPictures(library);
            } else {
                alone = Alone(all, library, notDoneAlone);
                filedAlone = FiledPictures(library);
            }
            bench::RemoveTree(library);
        }
        ratios.push_back(together / alone);
        std::printf("%-7d %-28s %10.2f %8s %10d  (%d not done)\n", round + 1, "one station, 240 alone", alone, "",
                    filedAlone, notDoneAlone);
        std::printf("%-7d %-28s %10.2f %8.2f %10d  (%d not done)\n", round + 1, "two stations, 120 each", together,
                    ratios.back(), filedTogether, notDoneTogether);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio two stations / one alone, median of the rounds: %.2f (goal: at most 1.2)\n",
                ratios[ratios.size() / 2]);
    bench::RemoveTree(root);
    return 0;
}
