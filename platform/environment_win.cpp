#include "platform/environment.h"

#include <windows.h>

#include <vector>

#include "platform/text.h"

namespace platform {

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
    std::wstring wideName;
    if (!WidenExact(name, wideName) || wideName.empty())
        return false;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        // A value that grew between two calls asks for a larger buffer once more.
        // The value may become part of a path: one that code page 932 cannot hold counts as unset
        // rather than as a look-alike.
        if (length < buffer.size())
            return NarrowExact(std::wstring_view(buffer.data(), length), value);
        buffer.resize(length);
    }
}

} // namespace platform
