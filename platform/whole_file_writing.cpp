#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace platform {

bool WriteNewFile(const std::string& path, const std::function<void(std::FILE*)>& write) {
    FilePtr file = OpenFile(path, "wb");
    if (!file)
        return false;
    write(file.get());
    // Any failure on the way counts, the close included: a full disk may first show when the last
    // buffer is flushed.
    const bool written = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        RemoveFile(path);
        return false;
    }
    return true;
}

bool WriteFileWhole(const std::string& path, const std::function<void(std::FILE*)>& write) {
    // Beside the old file, so that the replacement is a rename within one folder.
    const std::string newFile = NewFileBeside(path, RunTag());
    if (!WriteNewFile(newFile, write))
        return false;
    if (!ReplaceFileWith(newFile, path)) {
        RemoveFile(newFile);
        return false;
    }
    return true;
}

} // namespace platform
