#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
inline constexpr FileError NoMoreFiles = 18;
inline constexpr FileError NotReady = 21;
inline constexpr FileError SharingViolation = 32;
inline constexpr FileError LockViolation = 33;
inline constexpr FileError FileExists = 80;
inline constexpr FileError HandleDiskFull = 39;
inline constexpr FileError BadNetPath = 53;
inline constexpr FileError InvalidName = 123;
inline constexpr FileError DiskFull = 112;
inline constexpr FileError AlreadyExists = 183;
} // namespace file_error

// A move failed because another file (or folder) already has the name.
inline bool NameTaken(FileError error) { return error == file_error::FileExists || error == file_error::AlreadyExists; }

// The name of the file written beside path before it takes path's place, unique to the run that
// runTag names (RunTag): two stations never write into one half-written file.
inline std::string NewFileBeside(const std::string& path, const std::string& runTag) {
    return path + "." + runTag + ".new";
}

// A lock file that this run holds open alone; the system removes it when it is let go, also when the
// program dies holding it.
class HeldLock {
public:
    virtual ~HeldLock() = default;
};

// A whole file and its last-write time (100 ns units since 1601, UTC).
struct FileContents {
    std::string bytes;
    std::uint64_t lastWrite = 0;
};

// Why a copy failed: its source could not be read, or its target not written (None where not).
struct CopyErrors {
    FileError reading = file_error::None;
    FileError writing = file_error::None;

    bool Failed() const { return reading != file_error::None || writing != file_error::None; }
};

class FileOperations {
public:
    virtual ~FileOperations() = default;

    // -1 nothing of that name, 1 a folder (a drive's root included), 0 anything else.
    virtual int Kind(const std::string& path) = 0;
    // One level.
    virtual FileError MakeFolder(const std::string& path) = 0;
    // contents keeps its memory from one call to the next, so that a caller reading picture after
    // picture into the same contents takes fresh memory only for a larger picture.
    virtual FileError Read(const std::string& path, FileContents& contents) = 0;
    // The first count bytes of the file, or all of a shorter one.
    virtual FileError ReadStart(const std::string& path, std::size_t count, std::string& bytes) = 0;
    // Copies source into target, each piece written as soon as it is read, while the memory still
    // holds it; contents receives the whole source (as Read gives it) for the comparison that
    // follows, and target gets the source's last-write time. A failed copy leaves no file at target.
    virtual CopyErrors Copy(const std::string& source, const std::string& target, FileContents& contents) = 0;
    // Reads the file as the disk holds it, past the system's file cache where the system allows that
    // (the system first writes out what its cache holds of the file), so that what is compared is what
    // was stored, not what the cache still remembers of the write; same tells whether it holds exactly
    // expected. Compared piece by piece: no second copy of a picture is held.
    virtual FileError ReadBackAndCompare(const std::string& path, const std::string& expected, bool& same) = 0;
    // Creates the file or replaces one of that name with bytes; a disk that cannot take them all fails
    // the write. lastWrite 0 leaves the time of the write. A failed write leaves no file at path.
    virtual FileError Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) = 0;
    // Puts replacement in target's place in one step; an existing target is gone only once this succeeds.
    virtual FileError Replace(const std::string& replacement, const std::string& target) = 0;
    // Gives the file at from the name target, which must be free: when anything has it, even if it
    // was taken a moment ago by another station, nothing moves and the error is one NameTaken knows.
    virtual FileError MoveToFreeName(const std::string& from, const std::string& target) = 0;
    virtual FileError Remove(const std::string& path) = 0;
    // The names (without the folder) of the files in folder whose names end in ending.
    virtual FileError FileNames(const std::string& folder, const std::string& ending,
                                std::vector<std::string>& names) = 0;
    // One attempt at the lock file at path, made when missing: SharingViolation while another holder
    // (another station, another program, or this one) has it.
    virtual FileError TakeLock(const std::string& path, std::unique_ptr<HeldLock>& lock) = 0;
    // Lets time pass while another holds a lock.
    virtual void Pause(unsigned milliseconds) = 0;
};

struct HandleCloser {
    void operator()(void* handle) const;
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// The system's own files, through its wide calls. Used by one thread at a time. What Copy and Write
// write stays open, shared for reading only, until Replace or MoveToFreeName puts it in place or
// Remove removes it (or this ends): no other run can remove it meanwhile, so a file written beside a
// place that can be removed was left by a run that is no longer alive.
class SystemFileOperations : public FileOperations {
public:
    int Kind(const std::string& path) override;
    FileError MakeFolder(const std::string& path) override;
    FileError Read(const std::string& path, FileContents& contents) override;
    FileError ReadStart(const std::string& path, std::size_t count, std::string& bytes) override;
    CopyErrors Copy(const std::string& source, const std::string& target, FileContents& contents) override;
    FileError ReadBackAndCompare(const std::string& path, const std::string& expected, bool& same) override;
    FileError Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) override;
    FileError Replace(const std::string& replacement, const std::string& target) override;
    FileError MoveToFreeName(const std::string& from, const std::string& target) override;
    FileError Remove(const std::string& path) override;
    FileError FileNames(const std::string& folder, const std::string& ending, std::vector<std::string>& names) override;
    FileError TakeLock(const std::string& path, std::unique_ptr<HeldLock>& lock) override;
    void Pause(unsigned milliseconds) override;

private:
    void Hold(const std::string& path, FileHandle file);
    FileError MoveHeld(const std::string& from, const std::string& target, bool replace);

    std::map<std::string, FileHandle> held;
    struct PieceFreer {
        void operator()(void* memory) const;
    };
    // The piece every file is read back through, taken once: reading past the cache needs memory
    // aligned to the disk's sectors, and fresh memory for each picture costs as much as reading it.
    std::unique_ptr<void, PieceFreer> readBackPiece;
};

} // namespace platform
