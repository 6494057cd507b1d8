#pragma once

#include <windows.h>

#include <string>

namespace framework {

// The platform's dialog for opening one existing file. Every file is listed; defaultExtension
// (without a dot) is added to a typed name that has none. True with path set when the user confirms;
// false, as when cancelled, for a file whose path code page 932 cannot hold exactly.
bool PickFileToOpen(HWND owner, const std::string& defaultExtension, std::string& path);

} // namespace framework
