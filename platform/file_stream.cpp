#include "platform/file_stream.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& contents) {
    FilePtr file = OpenFile(path, "rb");
    if (!file)
        return false;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0)
        contents.append(chunk, got);
    return !std::ferror(file.get());
}

} // namespace platform
