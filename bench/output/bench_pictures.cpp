/*
 * Sets up and clears the folders on disk that the finishing benchmarks work in. TempFolder only
 * forms a path, MakePictures creates its folder and fills it, and RemoveTree takes a folder down
 * from the deepest level up. Paths stay narrow strings and are widened at the Win32 calls.
 */
#include "bench_pictures.h"

#include <windows.h>

#include <cstdio>
#include <random>

#include "catalogue/directory_scan.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace bench {

// GetTempPathW ends its path with a backslash, so name follows directly.
std::string TempFolder(const std::string& name) {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer) + name;
}

void RemoveTree(const std::string& folder) {
    // The names are gathered before anything is deleted, so the scan does not walk a folder that
    // is changing.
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
    // RemoveDirectoryW takes only an empty folder, so this must come after the files and
    // subfolders.
    RemoveDirectoryW(platform::Widen(folder).c_str());
}

bool MakePictures(const std::string& source, int count, size_t bytes, unsigned seed, std::vector<std::string>& paths) {
    std::string camera;
    if (!platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/canon_sd600_ii.jpg", camera))
        return false;
    platform::MakeDirectory(source);
    // One generator runs on through all the pictures, so their padding differs, while the same
    // seed makes the same files again.
    std::mt19937 random(seed);
    for (int i = 0; i < count; ++i) {
        std::string picture = camera;
        while (picture.size() < bytes)
            picture.push_back(static_cast<char>(random()));
        char name[32];
        std::snprintf(name, sizeof name, "\\IMG_%04d.JPG", i + 1);
        paths.push_back(source + name);
        HANDLE file = CreateFileW(platform::Widen(paths.back()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool stored = WriteFile(file, picture.data(), static_cast<DWORD>(picture.size()), &written, nullptr) &&
                            written == picture.size() && FlushFileBuffers(file);
        // Closed before stored is looked at, so a failed write does not leave the handle open.
        CloseHandle(file);
        if (!stored)
            return false;
    }
    return true;
}

} // namespace bench
