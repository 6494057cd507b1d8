#include "platform/file_stream.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& contents) {
    FilePtr file = OpenFile(path, "rb");
    return file && ReadToEnd(file.get(), contents);
}

bool ReadToEnd(std::FILE* file, std::string& contents) {
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        contents.append(chunk, got);
    return !std::ferror(file);
}

} // namespace platform
