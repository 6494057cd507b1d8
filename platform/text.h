#pragma once

#include <string>
#include <string_view>

// The program keeps its text as code page 932 bytes because its files are written in that page; the
// OS is spoken to in UTF-16. These two are the only conversions, and they name code page 932 outright
// so that the system locale never changes what a byte means.
namespace platform {

std::wstring Widen(std::string_view cp932);
std::string Narrow(std::wstring_view utf16);

} // namespace platform
