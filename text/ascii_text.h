#pragma once

#include <string_view>

// Reading of the ASCII part of text, shared by the program's file formats. Bytes are taken one by one,
// as the readers these formats imitate take them.
namespace text {

// The blanks of the C library in its "C" locale: space, tab, line feed, vertical tab, form feed and
// carriage return.
bool IsCBlank(char c);

char AsciiLower(char c);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// How the number at the start of a text is written.
enum class IntegerSyntax {
    // As the C library reads a decimal integer: C blanks skipped, an optional sign, decimal digits.
    CDecimal,
    // As the platform reads an integer setting: every byte up to the space skipped, an optional sign,
    // then decimal digits, or hexadecimal, octal or binary ones after "0x", "0o" or "0b".
    Setting,
};

// The number text begins with in the given syntax; 0 when it has none. Values beyond the range of int
// stop at its ends instead of wrapping around.
int LeadingInteger(std::string_view text, IntegerSyntax syntax);

} // namespace text
