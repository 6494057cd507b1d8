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
#include <random>
#include <string>
#include <vector>

#include "catalogue/directory_scan.h"
#include "catalogue/image_catalogue.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "platform/file_operations.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

constexpr int PictureCount = 120;
constexpr DWORD SettleMilliseconds = 3000;
constexpr int Rounds = 7;
constexpr size_t PictureBytes = 8'700'000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer) + "finish_bench";
}

// Removes the files of folder and of its folders, and the folders themselves.
void RemoveTree(const std::string& folder) {
    std::vector<std::string> folders;
    DirectoryScan scan(folder + "\\*.*", DirectoriesOnly);
    while (const std::string* path = scan.Next())
        folders.push_back(*path);
    for (const std::string& sub : folders)
        RemoveTree(sub);
    std::vector<std::string> files;
    DirectoryScan fileScan(folder + "\\*.*", FilesOnly);
    while (const std::string* path = fileScan.Next())
        files.push_back(*path);
    for (const std::string& file : files)
        platform::RemoveFile(file);
    RemoveDirectoryW(platform::Widen(folder).c_str());
}

// A real camera's file, so that the shooting date is read as from a card, padded behind its end with
// bytes of its own to a camera picture's size. Each is on the disk before the rounds start, as a
// card's pictures are, so that no round pays for writing them out.
bool MakePictures(const std::string& source, std::vector<std::string>& paths) {
    std::string camera;
    if (!platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/canon_sd600_ii.jpg", camera))
        return false;
    platform::MakeDirectory(source);
    std::mt19937 random(27);
    for (int i = 0; i < PictureCount; ++i) {
        std::string bytes = camera;
        while (bytes.size() < PictureBytes)
            bytes.push_back(static_cast<char>(random()));
        char name[32];
        std::snprintf(name, sizeof name, "\\IMG_%04d.JPG", i + 1);
        paths.push_back(source + name);
        HANDLE file = CreateFileW(platform::Widen(paths.back()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool stored = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                            written == bytes.size() && FlushFileBuffers(file);
        CloseHandle(file);
        if (!stored)
            return false;
    }
    return true;
}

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
    ImageCatalogue catalogue;
    std::vector<ImageEntry> entries(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        entries[i].SetPath(paths[i]);
        entries[i].selected = 1;
    }
    catalogue.Fill(std::move(entries));
    const Clock::time_point start = Clock::now();
    platform::SystemFileOperations files;
    const FinishPlan plan = PlanLibraryFiling(catalogue, library, platform::RunTag());
    PictureFinisher finisher(files, plan);
    std::vector<PictureOutcome> outcomes;
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        outcomes.push_back(finisher.Finish(static_cast<int>(i)));
    notDone = static_cast<int>(ApplyFinishOutcomes(catalogue, files, plan, outcomes).notDone.size());
    return SecondsSince(start);
}

} // namespace

int main() {
    const std::string root = TempFolder();
    RemoveTree(root);
    platform::MakeDirectory(root);
    std::vector<std::string> paths;
    if (!MakePictures(root + "\\card", paths)) {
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
