// Filing about 1 GB of camera pictures (120 of 8.7 MB) into the image library's date folders as the
// finish does it (read, written beside its place, read back past the cache and compared, put in
// place, listed in the date folder's information file) beside the system's plain CopyFileW of the same
// files into one folder, in the same run. The figure is their ratio; the goal is at most 1.5. Each is
// run twice, in turns, into emptied folders. Prints figures, asserts nothing.
//
// Runs under Wine in the test prefix:
//   WINEPREFIX=<build>/wine-prefix tools/wine-run.sh <build>/bench/output/finish_bench.exe
#include <windows.h>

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
// bytes of its own to a camera picture's size.
bool MakePictures(const std::string& source, std::vector<std::string>& paths) {
    std::string camera;
    if (!platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/canon_sd600_ii.jpg", camera))
        return false;
    platform::MakeDirectory(source);
    std::mt19937 random(27);
    platform::SystemFileOperations files;
    for (int i = 0; i < PictureCount; ++i) {
        std::string bytes = camera;
        while (bytes.size() < PictureBytes)
            bytes.push_back(static_cast<char>(random()));
        char name[32];
        std::snprintf(name, sizeof name, "\\IMG_%04d.JPG", i + 1);
        paths.push_back(source + name);
        if (files.Write(paths.back(), bytes, 0) != 0)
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
    const FinishPlan plan = PlanLibraryFiling(catalogue, library);
    std::vector<PictureOutcome> outcomes;
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        outcomes.push_back(FinishOnePicture(files, plan, static_cast<int>(i)));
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
    std::printf("%-34s %10s %10s\n", "run", "seconds", "MB/s");
    double plainBest = 0;
    double filingBest = 0;
    for (int round = 0; round < 2; ++round) {
        const double plain = PlainCopy(paths, root + "\\plain");
        RemoveTree(root + "\\plain");
        int notDone = 0;
        const double filing = FileIntoLibrary(paths, root + "\\library", notDone);
        RemoveTree(root + "\\library");
        std::printf("%-34s %10.2f %10.0f\n", "CopyFileW", plain, megabytes / plain);
        std::printf("%-34s %10.2f %10.0f  (%d not done)\n", "filing, verified", filing, megabytes / filing, notDone);
        plainBest = round == 0 || plain < plainBest ? plain : plainBest;
        filingBest = round == 0 || filing < filingBest ? filing : filingBest;
    }
    std::printf("ratio filing / CopyFileW (best of two each): %.2f (goal: at most 1.5)\n", filingBest / plainBest);
    RemoveTree(root);
    return 0;
}
