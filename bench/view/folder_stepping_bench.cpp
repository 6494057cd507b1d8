// The Right arrow key's work (save the information file, walk the siblings, load the folder reached;
// the window's refresh aside) through a parent of 1,000 sibling folders of which only the first and the
// last hold pictures (every tenth empty one has an empty sub-folder, which costs a third search): the
// Right key from the first folder walks all the empty ones to reach the last. Beside it, as the
// reference of the same run, the Right key from the folder just before the last, which probes one
// folder and loads the same pictures, and the least that any walk must pay: one search started and
// closed in each of the empty folders. Also the listing of the siblings when a folder is picked, and
// the exchange sort of their names alone. Prints figures, asserts nothing.
//
// Runs under Wine in the test prefix:
//   WINEPREFIX=<build>/wine-prefix tools/wine-run.sh <build>/bench/view/folder_stepping_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "bench/bench_timing.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/sibling_folders.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "view/browsing/picture_folders.h"

namespace {

constexpr int SiblingCount = 1000;
constexpr int PicturesPerFolder = 3;

std::string TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return platform::Narrow(temp);
}

std::string SiblingName(int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "f%04d", index);
    return name;
}

std::string PictureName(int index) {
    char name[16];
    std::snprintf(name, sizeof(name), "\\IMG_%04d.JPG", index);
    return name;
}

bool HoldsPictures(int index) { return index == 0 || index == SiblingCount - 1; }

void MakeParent(const std::string& parent) {
    platform::MakeDirectory(parent);
    for (int i = 0; i < SiblingCount; ++i) {
        const std::string folder = parent + "\\" + SiblingName(i);
        platform::MakeDirectory(folder);
        if (HoldsPictures(i)) {
            for (int p = 0; p < PicturesPerFolder; ++p)
                platform::OpenFile(folder + PictureName(p), "wb");
        } else if (i % 10 == 5) {
            platform::MakeDirectory(folder + "\\sub");
        }
    }
}

void RemoveParent(const std::string& parent) {
    for (int i = 0; i < SiblingCount; ++i) {
        const std::string folder = parent + "\\" + SiblingName(i);
        for (int p = 0; p < PicturesPerFolder; ++p)
            platform::RemoveFile(folder + PictureName(p));
        platform::RemoveFile(folder + "\\_imageloader.txt");
        RemoveDirectoryW(platform::Widen(folder + "\\sub").c_str());
        RemoveDirectoryW(platform::Widen(folder).c_str());
    }
    RemoveDirectoryW(platform::Widen(parent).c_str());
}

struct SteppingState {
    ImageCatalogue catalogue;
    FolderNavigation folderNavigation;
};

// The pictures of sibling "from" shown, as picking one of its files leaves them.
void ShowFolder(SteppingState& state, const std::string& parent, int from) {
    state.folderNavigation.folderName = SiblingName(from);
    LoadFolder(state.catalogue, parent + "\\" + SiblingName(from), 1);
}

double PressRight(SteppingState& state) {
    const Clock::time_point start = Clock::now();
    SaveInfoFile(state.catalogue);
    const std::string folder = FindFolderToLoad(state.folderNavigation, FolderStep::Next, DiskPictureFolders());
    if (!folder.empty())
        LoadFolder(state.catalogue, folder, 1);
    return MillisecondsSince(start);
}

} // namespace

int main() {
    const std::string parent = TempFolder() + "folder_stepping_bench";
    RemoveParent(parent);
    MakeParent(parent);

    SteppingState state;

    constexpr int Runs = 5;
    double listing = 1e30;
    double sorting = 1e30;
    double farStep = 1e30;
    double nearStep = 1e30;
    double walkOnly = 1e30;
    double searchFloor = 1e30;
    bool arrived = true;
    for (int run = 0; run < Runs; ++run) {
        Clock::time_point start = Clock::now();
        state.folderNavigation.parentFolder = parent;
        ReadSiblingFolders(state.folderNavigation);
        listing = std::min(listing, MillisecondsSince(start));

        StringArray shuffled = state.folderNavigation.siblingFolders;
        std::shuffle(shuffled.items.begin(), shuffled.items.end(), std::mt19937(run));
        start = Clock::now();
        SortFolderNames(shuffled);
        sorting = std::min(sorting, MillisecondsSince(start));

        ShowFolder(state, parent, 0);
        farStep = std::min(farStep, PressRight(state));
        arrived = arrived && state.folderNavigation.folderName == SiblingName(SiblingCount - 1) &&
                  state.catalogue.count == PicturesPerFolder;

        ShowFolder(state, parent, SiblingCount - 2);
        nearStep = std::min(nearStep, PressRight(state));

        state.folderNavigation.folderName = SiblingName(0);
        start = Clock::now();
        FindFolderToLoad(state.folderNavigation, FolderStep::Next, DiskPictureFolders());
        walkOnly = std::min(walkOnly, MillisecondsSince(start));

        start = Clock::now();
        for (int i = 1; i < SiblingCount - 1; ++i) {
            platform::FindFile find;
            find.First(parent + "\\" + SiblingName(i) + "\\*");
        }
        searchFloor = std::min(searchFloor, MillisecondsSince(start));
    }

    std::printf("%d sibling folders, pictures in the first and the last only; best of %d runs\n", SiblingCount, Runs);
    std::printf("  Right key from the first to the last folder: %8.1f ms%s\n", farStep,
                arrived ? "" : "  (did not arrive!)");
    std::printf("    of which the walk over the empty folders: %8.1f ms (%.1f us per folder)\n", walkOnly,
                walkOnly * 1000.0 / (SiblingCount - 2));
    std::printf("    one search started in each empty folder:  %8.1f ms (the floor; walk / floor %.2f)\n", searchFloor,
                walkOnly / searchFloor);
    std::printf("  Right key from the folder before the last:  %8.1f ms (reference)\n", nearStep);
    std::printf("  ratio far / near:                           %8.1f\n", farStep / nearStep);
    std::printf("  listing the siblings (search and sort):     %8.1f ms\n", listing);
    std::printf("    of which the exchange sort of the names:  %8.1f ms\n", sorting);

    RemoveParent(parent);
    return 0;
}
