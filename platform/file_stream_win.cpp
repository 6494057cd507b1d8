#include "platform/file_stream.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstring>

#include "platform/text.h"

namespace platform {

namespace {

// A file only read is opened sharing read, write and delete: the program only reads its pictures, and
// Explorer or another station deleting or renaming one while it is decoded must not be refused. The
// bytes read stay those of the file as it was opened.
FilePtr OpenToRead(const std::wstring& widePath, const char* mode) {
    const HANDLE handle =
        CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    const int flags = _O_RDONLY | (std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (descriptor == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    // From here the stream owns the descriptor, and the descriptor the handle.
    FilePtr file(_fdopen(descriptor, mode));
    if (!file)
        _close(descriptor);
    return file;
}

bool Identify(std::FILE* file, BY_HANDLE_FILE_INFORMATION& identity) {
    const intptr_t handle = _get_osfhandle(_fileno(file));
    return handle != -1 && GetFileInformationByHandle(reinterpret_cast<HANDLE>(handle), &identity);
}

} // namespace

bool SameFile(std::FILE* first, std::FILE* second) {
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    return Identify(first, one) && Identify(second, other) && one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

FilePtr OpenFile(const std::string& path, const char* mode) {
    std::wstring widePath;
    if (!WidenExact(path, widePath) || widePath.empty())
        return nullptr;
    if (mode[0] == 'r' && !std::strchr(mode, '+'))
        return OpenToRead(widePath, mode);
    const std::wstring wideMode = Widen(mode);
    return FilePtr(_wfopen(widePath.c_str(), wideMode.c_str()));
}

} // namespace platform
