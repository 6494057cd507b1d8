#include "platform/file_operations.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/file_system.h"
#include "platform/text.h"

namespace platform {

namespace {

// Empty when the path is empty or no code page 932 text; every call fails on an empty path.
std::wstring WidePath(const std::string& path) { return SystemPath(path).Native(); }

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle OpenForReading(const std::wstring& path, DWORD flags) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags, nullptr);
    return FileHandle(file == INVALID_HANDLE_VALUE ? nullptr : file);
}

// Pieces of 1 MiB: a whole number of sectors on any disk, as reading past the cache requires.
constexpr DWORD PieceBytes = 1 << 20;

// Reads straight into bytes, whose memory is kept from an earlier file where it is large enough.
FileError ReadToEnd(HANDLE file, std::string& bytes) {
    size_t filled = 0;
    for (;;) {
        if (bytes.size() - filled < PieceBytes)
            bytes.resize(filled + PieceBytes);
        DWORD read = 0;
        const BOOL readOk = ReadFile(file, &bytes[filled], PieceBytes, &read, nullptr);
        filled += read;
        if (!readOk || read == 0) {
            bytes.resize(filled);
            return readOk ? file_error::None : GetLastError();
        }
    }
}

} // namespace

void SystemFileOperations::PieceFreer::operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }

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
    const FileHandle file = OpenForReading(wide, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file)
        return GetLastError();
    FILETIME written{};
    LARGE_INTEGER size{};
    if (!GetFileTime(file.get(), nullptr, nullptr, &written) || !GetFileSizeEx(file.get(), &size))
        return GetLastError();
    contents.lastWrite = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    contents.bytes.clear();
    contents.bytes.reserve(static_cast<size_t>(size.QuadPart) + PieceBytes);
    return ReadToEnd(file.get(), contents.bytes);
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
    HANDLE opened = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return GetLastError();
    FileHandle file(opened);
    FileError error = file_error::None;
    for (size_t offset = 0; offset < bytes.size() && error == file_error::None;) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, PieceBytes));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data() + offset, piece, &written, nullptr))
            error = GetLastError();
        offset += written;
    }
    const FILETIME time{static_cast<DWORD>(lastWrite), static_cast<DWORD>(lastWrite >> 32)};
    if (error == file_error::None && lastWrite != 0 && !SetFileTime(file.get(), nullptr, nullptr, &time))
        error = GetLastError();
    // No flush: the read-back past the cache makes the system write the file out first and reads it
    // from the disk, which is what tells whether the disk took it; a flush as well would wait on every
    // picture for the disk's own cache and the file system's log.
    const HANDLE handle = file.release();
    if (!CloseHandle(handle) && error == file_error::None)
        error = GetLastError();
    if (error != file_error::None)
        DeleteFileW(wide.c_str());
    return error;
}

FileError SystemFileOperations::Replace(const std::string& replacement, const std::string& target) {
    return ReplaceFileWithResult(replacement, target);
}

FileError SystemFileOperations::Remove(const std::string& path) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    return DeleteFileW(wide.c_str()) ? file_error::None : GetLastError();
}

} // namespace platform
