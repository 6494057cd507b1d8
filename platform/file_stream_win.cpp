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

} // namespace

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
