#pragma once

#include <windows.h>

#include <string>

namespace framework {

// A modal message box with the application's title as its caption; flags and result as MessageBox's.
int ShowMessageBox(HWND owner, const std::string& text, UINT flags);

} // namespace framework
