#include "platform/file_stream.h"

namespace platform {

bool ReadWholeFile(const std::string& path, std::string& contents) {
    FilePtr file = OpenFile(path, "rb");
    return file && ReadToEnd(file.get(), contents);
}

bool ReadToEnd(std::FILE* file, std::string& contents) {
    // What the file holds now in one read: a camera picture in pieces of a few kilobytes costs a call
    // and a copy for each. Whatever is added meanwhile, or a file whose size cannot be told, is read in
    // pieces after it.
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (std::fseek(file, start, SEEK_SET) != 0)
            return false;
        if (end > start) {
            const size_t before = contents.size();
            contents.resize(before + static_cast<size_t>(end - start));
            contents.resize(before + std::fread(&contents[before], 1, static_cast<size_t>(end - start), file));
        }
    }
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        contents.append(chunk, got);
    return !std::ferror(file);
}

} // namespace platform
