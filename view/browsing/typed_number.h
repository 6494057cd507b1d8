#pragma once

#include <string>
#include <string_view>

// The text with the full-width digits, full stop, plus and minus signs and blank that a Japanese
// input method types turned into their ASCII forms, so that "６２．５" reads as 62.5; every other
// character, double-byte ones included, is kept as it is. Text in code page 932.
std::string WithAsciiDigits(std::string_view text);
