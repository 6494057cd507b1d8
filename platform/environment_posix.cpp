#include "platform/environment.h"

#include <cstdlib>

namespace platform {

// The native build takes the host's environment as it stands.
bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
    if (name.empty())
        return false;
    const char* found = std::getenv(name.c_str());
    if (!found)
        return false;
    value = found;
    return true;
}

} // namespace platform
