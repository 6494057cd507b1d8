#include "platform/file_operations.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/file_system.h"

namespace platform {

namespace {

// Empty when the path is empty or no code page 932 text; every call fails on an empty path.
std::wstring WidePath(const std::string& path) { return SystemPath(path).Native(); }


// Sharing writing and deletion as well: a file this run still holds, written and not yet in place, is
// read back through a handle of its own, and the program only reads.
FileHandle OpenForReading(const std::wstring& path, DWORD flags) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, flags, nullptr);
    return FileHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Pieces of 64 KiB: a whole number of sectors on any disk, as reading past the cache requires, and
// small enough to be still in the processor's cache when they are written or compared. Larger pieces
// made a copy take twice as long.
constexpr DWORD PieceBytes = 64 << 10;

// Opens a file to be read whole into contents, whose memory is kept from an earlier file where it is
// large enough; the reading ends by cutting contents to what was read.
FileError OpenWhole(const std::wstring& path, FileHandle& file, FileContents& contents) {
    file = OpenForReading(path, FILE_FLAG_SEQUENTIAL_SCAN);
    FILETIME written{};
    LARGE_INTEGER size{};
    if (!file || !GetFileTime(file.get(), nullptr, nullptr, &written) || !GetFileSizeEx(file.get(), &size)) {
        const FileError error = GetLastError();
        contents.bytes.clear();
        return error;
    }
    contents.lastWrite = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    // Not cleared first: making memory that is read into anyway zero again costs as much as the read.
    const size_t room = static_cast<size_t>(size.QuadPart) + PieceBytes;
    if (contents.bytes.size() < room)
        contents.bytes.resize(room);
    return file_error::None;
}

// Reads the next piece of file into bytes at filled; read 0 at the file's end.
FileError ReadPiece(HANDLE file, std::string& bytes, size_t filled, DWORD piece, DWORD& read) {
    if (bytes.size() - filled < piece)
        bytes.resize(filled + piece);
    read = 0;
    return ReadFile(file, &bytes[filled], piece, &read, nullptr) ? file_error::None : GetLastError();
}

// Shared for reading only: no other run, here or on another computer, can remove the file while this
// one holds it, which is what tells a file being written from one that a dead run left. The delete
// access lets the file be put in place through its handle.
FileError CreateTarget(const std::wstring& path, FileHandle& file) {
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return GetLastError();
    file.reset(opened);
    return file_error::None;
}

FileError WriteAll(HANDLE file, const char* data, size_t size) {
    for (size_t offset = 0; offset < size;) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(size - offset, PieceBytes));
        DWORD written = 0;
        if (!WriteFile(file, data + offset, piece, &written, nullptr))
            return GetLastError();
        offset += written;
    }
    return file_error::None;
}

// Ends the writing of a target: a whole one gets its time (0 leaves the time of the write) and stays
// open in file, held until it is put in place or removed; one that is not whole, or whose end fails,
// is closed and removed, so that no part of a file is left. No flush: the read-back past the cache
// makes the system write the file out first and reads it from the disk, which is what tells whether
// the disk took it; a flush as well would wait on every picture for the disk's own cache and the file
// system's log.
FileError EndTarget(FileHandle& file, const std::wstring& path, std::uint64_t lastWrite, bool whole) {
    FileError error = file_error::None;
    const FILETIME time{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
    if (whole && lastWrite != 0 && !SetFileTime(file.get(), nullptr, nullptr, &time))
        error = GetLastError();
    if (whole && error == file_error::None)
        return file_error::None;
    file.reset();
    DeleteFileW(path.c_str());
    return error;
}

} // namespace

void SystemFileOperations::PieceFreer::operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }

void HandleCloser::operator()(void* handle) const { CloseHandle(handle); }

int SystemFileOperations::Kind(const std::string& path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return -1;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

FileError SystemFileOperations::MakeFolder(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    return CreateDirectoryW(wide.c_str(), nullptr) ? file_error::None : GetLastError();
}

FileError SystemFileOperations::Read(const std::string& path, FileContents& contents) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    FileHandle file;
    if (const FileError error = OpenWhole(wide, file, contents))
        return error;
    size_t filled = 0;
    for (;;) {
        DWORD read = 0;
        const FileError error = ReadPiece(file.get(), contents.bytes, filled, PieceBytes, read);
        filled += read;
        if (error != file_error::None || read == 0) {
            contents.bytes.resize(filled);
            return error;
        }
    }
}

FileError SystemFileOperations::ReadStart(const std::string& path, std::size_t count, std::string& bytes) {
    bytes.clear();
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    const FileHandle file = OpenForReading(wide, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file)
        return GetLastError();
    bytes.resize(count);
    size_t filled = 0;
    while (filled < count) {
        DWORD read = 0;
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(count - filled, PieceBytes));
        if (!ReadFile(file.get(), &bytes[filled], piece, &read, nullptr)) {
            const FileError error = GetLastError();
            bytes.resize(filled);
            return error;
        }
        if (read == 0)
            break;
        filled += read;
    }
    bytes.resize(filled);
    return file_error::None;
}

CopyErrors SystemFileOperations::Copy(const std::string& source, const std::string& target, FileContents& contents) {
    CopyErrors errors;
    const std::wstring from = WidePath(source);
    const std::wstring to = WidePath(target);
    if (from.empty())
        errors.reading = file_error::InvalidName;
    else if (to.empty())
        errors.writing = file_error::InvalidName;
    FileHandle in;
    if (!errors.Failed())
        errors.reading = OpenWhole(from, in, contents);
    FileHandle out;
    if (!errors.Failed())
        errors.writing = CreateTarget(to, out);
    if (errors.Failed()) {
        contents.bytes.clear();
        return errors;
    }
    size_t filled = 0;
    for (;;) {
        DWORD read = 0;
        errors.reading = ReadPiece(in.get(), contents.bytes, filled, PieceBytes, read);
        if (errors.reading != file_error::None || read == 0)
            break;
        errors.writing = WriteAll(out.get(), &contents.bytes[filled], read);
        filled += read;
        if (errors.writing != file_error::None)
            break;
    }
    contents.bytes.resize(filled);
    const bool whole = !errors.Failed();
    const FileError ended = EndTarget(out, to, contents.lastWrite, whole);
    if (whole)
        errors.writing = ended;
    Hold(target, std::move(out));
    return errors;
}

FileError SystemFileOperations::ReadBackAndCompare(const std::string& path, const std::string& expected, bool& same) {
    same = false;
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    // Reading past the cache takes a buffer aligned to the sector, which page-aligned memory is.
    if (!readBackPiece)
        readBackPiece.reset(VirtualAlloc(nullptr, PieceBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!readBackPiece)
        return GetLastError();
    FileHandle file = OpenForReading(wide, FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
    // Some file systems (a RAM disk, for one) refuse to be read past the cache; a plain read then
    // compares what the system holds of the file, which is all that such a file system has.
    if (!file)
        file = OpenForReading(wide, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file)
        return GetLastError();
    size_t offset = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), readBackPiece.get(), PieceBytes, &read, nullptr))
            return GetLastError();
        if (read == 0) {
            same = offset == expected.size();
            return file_error::None;
        }
        // The rest of a file that already differs need not be read.
        if (expected.size() - offset < read || std::memcmp(expected.data() + offset, readBackPiece.get(), read) != 0)
            return file_error::None;
        offset += read;
    }
}

FileError SystemFileOperations::Write(const std::string& path, const std::string& bytes, std::uint64_t lastWrite) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    FileHandle file;
    if (const FileError error = CreateTarget(wide, file))
        return error;
    const FileError error = WriteAll(file.get(), bytes.data(), bytes.size());
    const FileError ended = EndTarget(file, wide, lastWrite, error == file_error::None);
    Hold(path, std::move(file));
    return error != file_error::None ? error : ended;
}

void SystemFileOperations::Hold(const std::string& path, FileHandle file) {
    if (file)
        held[path] = std::move(file);
}

FileError SystemFileOperations::MoveHeld(const std::string& from, const std::string& target, bool replace) {
    const auto file = held.find(from);
    if (file == held.end())
        return replace ? ReplaceFileWithResult(from, target) : MoveToFreeNameWithResult(from, target);
    const FileError error = MoveOpenFileWithResult(file->second.get(), target, replace);
    if (error == file_error::None)
        held.erase(file);
    return error;
}

FileError SystemFileOperations::Replace(const std::string& replacement, const std::string& target) {
    return MoveHeld(replacement, target, true);
}

FileError SystemFileOperations::MoveToFreeName(const std::string& from, const std::string& target) {
    return MoveHeld(from, target, false);
}

namespace {

class HeldLockFile : public HeldLock {
public:
    explicit HeldLockFile(HANDLE lockFile) : file(lockFile) {}

private:
    FileHandle file;
};

} // namespace

FileError SystemFileOperations::TakeLock(const std::string& path, std::unique_ptr<HeldLock>& lock) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    // Shared with no one, so that every other opener is refused while it is held; removed by the
    // system once its handle closes, which the system does for a program that dies too.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const FileError error = GetLastError();
        // A lock file just let go is refused as access denied until the system has removed it; a
        // folder that refuses writing has no lock file at all.
        if (error == file_error::AccessDenied && GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES)
            return file_error::SharingViolation;
        return error;
    }
    lock = std::make_unique<HeldLockFile>(file);
    return file_error::None;
}

void SystemFileOperations::Pause(unsigned milliseconds) { Sleep(milliseconds); }

FileError SystemFileOperations::Remove(const std::string& path) {
    held.erase(path);
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    return DeleteFileW(wide.c_str()) ? file_error::None : GetLastError();
}

FileError SystemFileOperations::FileNames(const std::string& folder, const std::string& ending,
                                          std::vector<std::string>& names) {
    names.clear();
    FindFile find;
    if (!find.First(folder + "\\*" + ending)) {
        const FileError error = GetLastError();
        return error == file_error::FileNotFound || error == file_error::NoMoreFiles ? file_error::None : error;
    }
    do {
        // The system also matches the short names of longer endings ("*.new" finds "a.newer").
        const std::string& name = find.Name();
        if (!find.IsDirectory() && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
    } while (find.Next());
    return file_error::None;
}

} // namespace platform
