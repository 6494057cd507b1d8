#pragma once

#include <string>
#include <string_view>

// The program keeps its text as code page 932 bytes because its files are written in that page; the
// OS is spoken to in UTF-16. These are the only conversions, and they name code page 932 outright so
// that the system locale never changes what a byte means.
namespace platform {

// The rule for every path: a path crosses between the program and the system only when it converts
// exactly. The system's best-fit mapping would turn "¥" (U+00A5) into the separator byte and "é" into
// "e", so a name taken from the system would become the path of another file; these report failure
// instead, and the caller passes over what cannot be held. WidenExact also refuses byte sequences
// that are no code page 932 text.
bool NarrowExact(std::wstring_view utf16, std::string& cp932);
bool WidenExact(std::string_view cp932, std::wstring& utf16);

// For text that is only shown or kept as text (window texts, list items), never for a path: a
// character that code page 932 cannot hold becomes "?" rather than a look-alike, and bytes that are
// no code page 932 text become the page's default character.
std::wstring Widen(std::string_view cp932);
std::string Narrow(std::wstring_view utf16);

} // namespace platform
