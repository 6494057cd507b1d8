#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// File-system services for the program, with every path in code page 932.
namespace platform {

// The path names something that can be accessed at all (a file, a folder or a drive root).
bool PathExists(const std::string& path);

// One platform search (find-first / find-next) with its handle owned; names come back in code page 932.
class FindFile {
public:
    FindFile() = default;
    ~FindFile();
    FindFile(const FindFile&) = delete;
    FindFile& operator=(const FindFile&) = delete;

    bool First(const std::string& pattern);
    bool Next();
    bool IsOpen() const { return handle != nullptr; }

    const std::string& Name() const { return name; }
    bool IsDirectory() const;

private:
    void Close();
    void TakeEntry(const void* findData);

    void* handle = nullptr;
    std::string name;
    std::uint32_t attributes = 0;
};

// Last-write time of a file, in local time, as a DOS date (high half) and DOS time (low half).
bool ReadLastWriteDosTime(const std::string& path, std::uint32_t& dosDateTime);

// Roots of the logical drives in drive-letter order, such as "C:\".
std::vector<std::string> LogicalDriveRoots();
bool IsRemovableDriveRoot(const std::string& root);

// Full path of the running executable.
std::string ModuleFilePath();

bool RemoveFile(const std::string& path);
bool MakeDirectory(const std::string& path);
// Moves a file; false, with nothing moved, when the target already exists.
bool MoveFileTo(const std::string& from, const std::string& to);
// Puts replacement in target's place in one step; the old target is gone only once this succeeds.
bool ReplaceFileWith(const std::string& replacement, const std::string& target);
// Writes the file at path whole or not at all: write fills a new file beside it (path + ".new"), which
// takes the old one's place only once every byte was written and the file closed without an error, so
// a full disk or a pulled drive never leaves a truncated file. false (the old file as it was, nothing
// left beside it) on any failure.
bool WriteFileWhole(const std::string& path, const std::function<void(std::FILE*)>& write);
// Copies source over target, replacing a file of that name.
bool CopyFileReplacing(const std::string& source, const std::string& target);
// Both paths name one existing file, whatever way they spell it.
bool IsSameFile(const std::string& path1, const std::string& path2);

} // namespace platform
