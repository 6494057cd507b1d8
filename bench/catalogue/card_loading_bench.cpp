// Loading a camera card end to end (LoadCameraCard: card search, folder scans that bring each file's
// time, sort) for cards of growing size, beside the card search and folder scans alone, which no load
// can beat. The figure is their ratio; the goal is 10,000 pictures in 10 folders at most 1.5 times the
// scan alone. For comparison, what opening every file for its time costs, as the load once did, and
// the sort alone. Prints figures, asserts nothing.
//
// Runs under Wine in the test prefix, whose drive M: is a removable drive:
//   WINEPREFIX=<build>/wine-prefix tools/wine-run.sh <build>/bench/catalogue/catalogue_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_timing.h"
#include "catalogue/camera_card.h"
#include "catalogue/card_loading.h"
#include "catalogue/directory_scan.h"
#include "catalogue/file_path.h"
#include "catalogue/picture_files.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

constexpr int FolderCount = 10;
const char* const CardRoot = "M:\\DCIM";

std::string FolderName(int folder) { return std::string(CardRoot) + "\\" + std::to_string(100 + folder) + "BENCH"; }

void SetMinute(const std::string& path, int minute) {
    HANDLE file = CreateFileW(platform::Widen(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    ULARGE_INTEGER ticks{};
    ticks.QuadPart = 133590000000000000ULL + static_cast<ULONGLONG>(minute) * 600000000ULL;
    FILETIME time{ticks.LowPart, ticks.HighPart};
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

// Pictures spread over the folders in turn, with file times in a shuffled order so that the sort has
// work to do, as on a card whose folders were filled by more than one camera.
void MakeCard(int pictures) {
    platform::MakeDirectory(CardRoot);
    for (int folder = 0; folder < FolderCount; ++folder)
        platform::MakeDirectory(FolderName(folder));
    std::vector<int> minutes(static_cast<size_t>(pictures));
    for (int i = 0; i < pictures; ++i)
        minutes[static_cast<size_t>(i)] = i;
    std::shuffle(minutes.begin(), minutes.end(), std::mt19937(12345));
    for (int i = 0; i < pictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "\\IMG_%05d.JPG", i);
        const std::string path = FolderName(i % FolderCount) + name;
        platform::OpenFile(path, "wb");
        SetMinute(path, minutes[static_cast<size_t>(i)]);
    }
}

void RemoveCard(int pictures) {
    for (int i = 0; i < pictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "\\IMG_%05d.JPG", i);
        platform::RemoveFile(FolderName(i % FolderCount) + name);
    }
    for (int folder = 0; folder < FolderCount; ++folder)
        RemoveDirectoryW(platform::Widen(FolderName(folder)).c_str());
    RemoveDirectoryW(platform::Widen(CardRoot).c_str());
}

struct Figures {
    double load = 0;
    double scan = 0;
    double sort = 0;
    double openingFiles = 0;
};

void KeepBest(double& best, Clock::time_point start) { best = std::min(best, MillisecondsSince(start)); }

// Best of a few runs: the first run also warms the platform's caches of the folders.
Figures Measure(int runs) {
    Figures best{1e30, 1e30, 1e30, 1e30};
    for (int run = 0; run < runs; ++run) {
        ImageCatalogue loaded;
        Clock::time_point start = Clock::now();
        LoadCameraCard(loaded, 1, 0, 1);
        KeepBest(best.load, start);

        start = Clock::now();
        FileList folders;
        FindCameraFolders(folders, 0);
        int found = 0;
        while (const std::string* folder = folders.Next()) {
            DirectoryScan scan(*folder + "\\*.jpg", FilesOnly);
            while (scan.Next())
                ++found;
        }
        KeepBest(best.scan, start);
        if (found != loaded.count)
            std::printf("the scan found %d pictures, the load %d\n", found, loaded.count);

        // In scan order again, so that the exchange sort has its full work.
        std::vector<ImageEntry> pictures;
        folders.Rewind();
        while (const std::string* folder = folders.Next())
            AddPictureFiles(*folder, pictures);
        ImageCatalogue catalogue;
        catalogue.Fill(std::move(pictures));
        start = Clock::now();
        catalogue.SortByFileTime();
        KeepBest(best.sort, start);

        start = Clock::now();
        for (ImageEntry& entry : catalogue.Pictures())
            FilePath(entry.path).FileTime(entry.fileTime);
        KeepBest(best.openingFiles, start);
    }
    return best;
}

} // namespace

int main() {
    std::printf("LoadCameraCard on removable drive M:, %d folders, best of 3 runs\n", FolderCount);
    std::printf("%9s %9s %13s %11s %9s %19s\n", "pictures", "load ms", "scan alone ms", "load/scan", "sort ms",
                "opening files ms");
    double goalRatio = 0;
    for (const int pictures : {500, 1000, 2000, 5000, 10000}) {
        RemoveCard(pictures);
        MakeCard(pictures);
        const Figures figures = Measure(3);
        const double ratio = figures.load / figures.scan;
        std::printf("%9d %9.1f %13.1f %11.2f %9.1f %19.1f\n", pictures, figures.load, figures.scan, ratio, figures.sort,
                    figures.openingFiles);
        goalRatio = ratio;
        RemoveCard(pictures);
    }
    std::printf("10000 pictures: the load takes %.2f times the scan alone (goal: at most 1.5)\n", goalRatio);
    return 0;
}
