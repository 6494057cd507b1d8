#pragma once

#include <windows.h>

#include <string>

// Window texts and drawn texts in code page 932, through the wide window APIs.
namespace platform {

void WriteWindowText(HWND window, const std::string& text);
std::string ReadWindowText(HWND window);

// Text drawn into box with DrawText's format flags (with DT_CALCRECT box only takes the text's
// extent); the text's height, as DrawText gives it.
int DrawTextInBox(HDC dc, RECT& box, const std::string& text, UINT format);

} // namespace platform
