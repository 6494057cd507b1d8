#pragma once

#include <windows.h>

#include <string>

// Window texts in code page 932, through the wide window APIs.
namespace platform {

void WriteWindowText(HWND window, const std::string& text);
std::string ReadWindowText(HWND window);

} // namespace platform
