#pragma once

#include <cstdint>
#include <string>

// The file work of finishing, as one interface, so that the work can be run against the system or
// against a stand-in that fails a chosen call the way a full disk or a pulled card does. Paths are
// code page 932; a path that does not convert exactly reaches no file.
namespace platform {

// 0, or the system's error code for what went wrong.
using FileError = std::uint32_t;

// The system's codes that finishing tells apart, with the values the system gives them.
namespace file_error {
inline constexpr FileError None = 0;
inline constexpr FileError FileNotFound = 2;
inline constexpr FileError PathNotFound = 3;
inline constexpr FileError AccessDenied = 5;
inline constexpr FileError WriteProtect = 19;
inline constexpr FileError NotReady = 21;
inline constexpr FileError SharingViolation = 32;
inline constexpr FileError LockViolation = 33;
inline constexpr FileError HandleDiskFull = 39;
inline constexpr FileError BadNetPath = 53;
inline constexpr FileError InvalidName = 123;
inline constexpr FileError DiskFull = 112;
} // namespace file_error

// A whole file and its last-write time (100 ns units since 1601, UTC).
struct FileContents {
    std::string bytes;
    std::uint64_t lastWrite = 0;
};

class FileOperations {
public:
    virtual ~FileOperations() = default;

    // -1 nothing of that name, 1 a folder (a drive's root included), 0 anything else.
    virtual int Kind(const std::string& path) = 0;
    // One level.
    virtual FileError MakeFolder(const std::string& path) = 0;
    virtual FileError Read(const std::string& path, FileContents& contents) = 0;
    // The file as the disk holds it: past the system's file cache where the system allows that, so
    // that what is compared is what was stored, not what the cache still remembers of the write.
    virtual FileError ReadBack(const std::string& path, std::string& bytes) = 0;
    // Creates the file or replaces one of that name, and has every byte on the disk before it returns.
    // lastWrite 0 leaves the time of the write. A failed write leaves no file at path.
    virtual FileError Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) = 0;
    // Puts replacement in target's place in one step; an existing target is gone only once this succeeds.
    virtual FileError Replace(const std::string& replacement, const std::string& target) = 0;
    virtual FileError Remove(const std::string& path) = 0;
};

// The system's own files, through its wide calls.
class SystemFileOperations : public FileOperations {
public:
    int Kind(const std::string& path) override;
    FileError MakeFolder(const std::string& path) override;
    FileError Read(const std::string& path, FileContents& contents) override;
    FileError ReadBack(const std::string& path, std::string& bytes) override;
    FileError Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) override;
    FileError Replace(const std::string& replacement, const std::string& target) override;
    FileError Remove(const std::string& path) override;
};

} // namespace platform
