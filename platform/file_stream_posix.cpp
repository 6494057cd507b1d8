#include "platform/file_stream.h"

namespace platform {

// The native build serves tools and benchmarks that pass host paths, which need no conversion.
FilePtr OpenFile(const std::string& path, const char* mode) {
    if (path.empty())
        return nullptr;
    return FilePtr(std::fopen(path.c_str(), mode));
}

} // namespace platform
