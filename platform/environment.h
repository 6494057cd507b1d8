#pragma once

#include <string>

namespace platform {

// The value of a variable of the process environment, in code page 932; false when it is not set or
// its value cannot be held in that code page.
bool ReadEnvironmentVariable(const std::string& name, std::string& value);

} // namespace platform
