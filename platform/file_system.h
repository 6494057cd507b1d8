#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_operations.h"

// File-system services for the program, with every path in code page 932. A path that does not convert
// exactly (see NarrowExact and WidenExact) reaches no file: the call fails as for a missing one.
namespace platform {

// A path in the system's own spelling. The program's own folder may have a name that code page 932
// cannot hold (a user folder such as "C:\Users\José"); kept this way, the files beside the program are
// still found.
class SystemPath {
public:
    SystemPath() = default;
    explicit SystemPath(std::wstring utf16) : native(std::move(utf16)) {}
    // Empty, naming no file, when the bytes are no code page 932 text.
    explicit SystemPath(const std::string& cp932);

    // The path as program text; false when code page 932 cannot hold it exactly.
    bool Text(std::string& cp932) const;
    const std::wstring& Native() const { return native; }

    // Everything after the last "." of the last component replaced by text, or text appended when
    // that component has no ".", so that a dot in a folder name never counts.
    SystemPath ReplaceAfterLastDot(std::wstring_view text) const;

private:
    std::wstring native;
};

// The path names something that can be accessed at all (a file, a folder or a drive root).
bool PathExists(const std::string& path);

// The two names denote the same file name as the file system matches names: without regard to letter
// case (full-width and accented letters included).
bool SameFileName(const std::string& left, const std::string& right);

// One platform search (find-first / find-next) with its handle owned; names come back in code page 932.
// Entries whose names code page 932 cannot hold exactly are passed over, so that no such name can be
// taken for the name of another file.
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
    // The entry's last-write time as ReadLastWriteDosTime gives a file's; false when it has none in
    // that form (a time before 1980).
    bool LastWriteDosTime(std::uint32_t& dosDateTime) const;

private:
    void Close();
    // False when the entry's name cannot be held exactly.
    bool TakeEntry(const void* findData);

    void* handle = nullptr;
    std::string name;
    std::uint32_t attributes = 0;
    // The entry's last-write time in the system's form: 100-nanosecond ticks since 1601, UTC.
    std::uint64_t lastWrite = 0;
};

// Last-write time of a file, in local time, as a DOS date (high half) and DOS time (low half).
bool ReadLastWriteDosTime(const std::string& path, std::uint32_t& dosDateTime);

// A file's size and last-write time (100 ns units), which together tell a rewritten file from the
// one read before; false when the file is gone.
bool ReadFileStamp(const std::string& path, std::uint64_t& size, std::uint64_t& writeTime);

// An empty card slot or a card pulled without ejecting makes the system ask the user to insert a
// disk, before any window of the program is up; after this the access just fails and the drive
// counts as having no medium. For the whole process.
void FailDriveErrorsQuietly();

// Roots of the logical drives in drive-letter order, such as "C:\".
std::vector<std::string> LogicalDriveRoots();
bool IsRemovableDriveRoot(const std::string& root);

// Full path of the running executable.
SystemPath ModuleFilePath();
// The whole content of a file; false when it cannot be opened or a read fails.
bool ReadWholeFile(const SystemPath& path, std::string& contents);

bool RemoveFile(const std::string& path);
bool MakeDirectory(const std::string& path);
// Moves a file to a name that must be free: 0, or the system's error code, ERROR_ALREADY_EXISTS or
// ERROR_FILE_EXISTS when anything has the name, with nothing moved. Tries again while another program
// holds the file, as ReplaceFileWith does.
std::uint32_t MoveToFreeNameWithResult(const std::string& from, const std::string& to);
// Gives the file open as file (with delete access) the name to, replacing a file of that name when
// replace is set, else only when the name is free (the errors then as MoveToFreeNameWithResult's);
// tries again while another program holds the target, as ReplaceFileWith does.
std::uint32_t MoveOpenFileWithResult(void* file, const std::string& to, bool replace);
// Puts replacement in target's place in one step; the old target is gone only once this succeeds.
// While another program holds either file it tries again a few times, waiting in between.
bool ReplaceFileWith(const std::string& replacement, const std::string& target);
// The same, with 0 or the system's error code of the last attempt.
std::uint32_t ReplaceFileWithResult(const std::string& replacement, const std::string& target);
// How ReplaceFileWith waits between its attempts: Sleep, unless a test puts a wait of its own in
// place, so that a file it holds is let go exactly when an attempt has failed, not after a guessed
// time that a loaded machine may outrun. An empty function puts Sleep back.
void SetReplaceRetryWait(std::function<void(unsigned milliseconds)> wait);
// A text that no other run of the program gives, here or on another computer sharing a folder: the
// process's number and the moment it started. What a run writes beside a shared place carries it, so
// that two stations never write into one half-written file.
const std::string& RunTag();
// Writes the file at path whole or not at all: write fills a new file beside it (NewFileBeside), which
// takes the old one's place only once every byte was written and the file closed without an error, so
// a full disk or a pulled drive never leaves a truncated file. false (the old file as it was, nothing
// left beside it) on any failure.
bool WriteFileWhole(const std::string& path, const std::function<void(std::FILE*)>& write);
// Writes the file at path, replacing one of that name, and checks every byte reached the disk; false,
// with no file left at path, on any failure.
bool WriteNewFile(const std::string& path, const std::function<void(std::FILE*)>& write);

} // namespace platform
