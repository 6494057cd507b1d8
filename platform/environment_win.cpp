#include "platform/environment.h"

#include <windows.h>

#include <vector>

#include "platform/text.h"

namespace platform {

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
    const std::wstring wideName = Widen(name);
    if (wideName.empty())
        return false;
    std::vector<wchar_t> buffer(256);
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND)
            return false;
        // A value that grew between two calls asks for a larger buffer once more.
        if (length < buffer.size()) {
            value = Narrow(std::wstring_view(buffer.data(), length));
            return true;
        }
        buffer.resize(length);
    }
}

} // namespace platform
