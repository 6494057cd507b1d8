#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Full path of a loaded module (null: the running executable), however long; empty when the
// platform cannot tell.
std::wstring ModulePath(HMODULE module);

} // namespace platform
