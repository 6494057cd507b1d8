#include "platform/file_operations.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/file_system.h"
#include "platform/text.h"

namespace platform {

namespace {

// Empty when the path is empty or no code page 932 text; every call fails on an empty path.
std::wstring WidePath(const std::string& path) {
    std::wstring wide;
    if (!WidenExact(path, wide))
        return {};
    return wide;
}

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

FileError ReadToEnd(HANDLE file, void* piece, std::string& bytes) {
    bytes.clear();
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, piece, PieceBytes, &read, nullptr))
            return GetLastError();
        if (read == 0)
            return file_error::None;
        bytes.append(static_cast<const char*>(piece), read);
    }
}

struct VirtualFreer {
    void operator()(void* memory) const { VirtualFree(memory, 0, MEM_RELEASE); }
};

} // namespace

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
    contents.bytes.reserve(static_cast<size_t>(size.QuadPart));
    std::unique_ptr<char[]> piece(new char[PieceBytes]);
    return ReadToEnd(file.get(), piece.get(), contents.bytes);
}

FileError SystemFileOperations::ReadBack(const std::string& path, std::string& bytes) {
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return file_error::InvalidName;
    // Reading past the cache takes a buffer aligned to the sector, which page-aligned memory is.
    const std::unique_ptr<void, VirtualFreer> piece(
        VirtualAlloc(nullptr, PieceBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!piece)
        return GetLastError();
    FileHandle file = OpenForReading(wide, FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN);
    // Some file systems (a network share, a RAM disk) refuse to be read past the cache; the write was
    // flushed, so a plain read then still sees what the disk was given.
    if (!file)
        file = OpenForReading(wide, FILE_FLAG_SEQUENTIAL_SCAN);
    if (!file)
        return GetLastError();
    return ReadToEnd(file.get(), piece.get(), bytes);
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
    // A full disk may show only when the cache gives the last pieces to the disk.
    if (error == file_error::None && !FlushFileBuffers(file.get()))
        error = GetLastError();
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
