#include "platform/file_stream.h"

#include "platform/text.h"

namespace platform {

FilePtr OpenFile(const std::string& path, const char* mode) {
    const std::wstring widePath = Widen(path);
    const std::wstring wideMode = Widen(mode);
    if (widePath.empty())
        return nullptr;
    return FilePtr(_wfopen(widePath.c_str(), wideMode.c_str()));
}

} // namespace platform
