#include "platform/file_stream.h"

#include <sys/stat.h>

namespace platform {

// The native build serves tools and benchmarks that pass host paths, which need no conversion.
FilePtr OpenFile(const std::string& path, const char* mode) {
    if (path.empty())
        return nullptr;
    return FilePtr(std::fopen(path.c_str(), mode));
}

bool SameFile(std::FILE* first, std::FILE* second) {
    struct stat one {};
    struct stat other {};
    return fstat(fileno(first), &one) == 0 && fstat(fileno(second), &other) == 0 && one.st_dev == other.st_dev &&
           one.st_ino == other.st_ino;
}

} // namespace platform
