/*
 * Opens C streams through the wide-character call, once the path has converted exactly.
 */
#include "platform/file_stream.h"

#include "platform/text.h"

namespace platform {

FilePtr OpenFile(const std::string& path, const char* mode) {
    std::wstring widePath;
    if (!WidenExact(path, widePath) || widePath.empty())
        return nullptr;
    const std::wstring wideMode = Widen(mode);
    // A failed open yields null, for which FilePtr never runs fclose.
    return FilePtr(_wfopen(widePath.c_str(), wideMode.c_str()));
}

} // namespace platform
