/*
 * Copies the text from left to right, one code page 932 character at a time, and swaps a
 * double-byte character for a single ASCII one where AsciiForm knows it. The result is therefore
 * never longer than the input.
 */
#include "view/browsing/typed_number.h"

#include "catalogue/path_string.h"

namespace {

// The ASCII form of a full-width character given by its two bytes, or 0 when it has none here.
char AsciiForm(unsigned char lead, unsigned char trail) {
    // The ten digits lie in one run of trail bytes: 0x82 0x55 gives 0x55 - 0x4F = 6, so '6'.
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58)
        return static_cast<char>('0' + (trail - 0x4F));
    if (lead != 0x81)
        return 0;
    switch (trail) {
    case 0x40:
        return ' ';
    case 0x44:
        return '.';
    case 0x7B:
        return '+';
    case 0x7C:
        return '-';
    default:
        return 0;
    }
}
} // namespace

std::string WithAsciiDigits(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text has no partner and is copied alone, which keeps text[i +
        // 1] in range.
        if (!IsLeadByte(c) || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char ascii = AsciiForm(c, static_cast<unsigned char>(text[i + 1]));
        if (ascii) {
            result += ascii;
        } else {
            result += text[i];
            result += text[i + 1];
        }
        ++i;
    }
    return result;
}
