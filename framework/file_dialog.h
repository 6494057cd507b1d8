#pragma once

#include <windows.h>

#include <string>

namespace framework {

// The platform's dialog for opening one existing file. defaultExtension (without a dot) is added to a
// typed name that has none. filter lists "description|pattern" pairs separated by "|" (a trailing
// "||" is allowed); empty lists every file. initialName is the file name the dialog starts with; a
// path there opens its folder. True with path set when the user confirms.
bool PickFileToOpen(HWND owner, const std::string& defaultExtension, std::string& path,
                    const std::string& filter = std::string(), const std::string& initialName = std::string());

} // namespace framework
