#include "settings/settings_format.h"

#include "text/ascii_text.h"

namespace settings_format {

namespace {
// 0x1A is the end-of-file mark that old editors leave behind.
bool IsBlank(char c) { return text::IsCBlank(c) || c == '\x1A'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

void AppendUtf16(std::u16string& text, char32_t code) {
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (code >> 10));
    text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Decodes UTF-8, each malformed sequence (stray continuation byte, overlong form, surrogate, beyond
// U+10FFFF, cut short) as one replacement character; malformed tells whether there was any.
std::u16string DecodeUtf8(std::string_view bytes, bool& malformed) {
    constexpr char32_t Replacement = 0xFFFD;
    malformed = false;
    std::u16string text;
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i++]);
        int following = 0;
        char32_t code = lead;
        char32_t smallest = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            code = lead & 0x07;
            smallest = 0x10000;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            code = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            code = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0x80) {
            malformed = true;
            AppendUtf16(text, Replacement);
            continue;
        }
        int taken = 0;
        while (taken < following && i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) {
            code = (code << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
            ++taken;
        }
        const bool valid =
            taken == following && code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        malformed = malformed || !valid;
        AppendUtf16(text, valid ? code : Replacement);
    }
    return text;
}

bool HasNonAscii(std::string_view bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}
} // namespace

std::string FindValue(std::string_view file, std::string_view section, std::string_view key, bool& found) {
    found = false;
    bool inSection = false;
    bool sectionSeen = false;
    while (!file.empty()) {
        const size_t end = file.find_first_of("\r\n");
        std::string_view line = Trim(file.substr(0, end));
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        const size_t close = line.rfind(']');
        // A "[" line without its "]" is no section line; the platform reads it as a key.
        if (line.front() == '[' && close != std::string_view::npos) {
            // Only the first section of the name is searched, like the platform's reader.
            if (sectionSeen)
                return {};
            inSection = text::EqualsIgnoringAsciiCase(Trim(line.substr(1, close - 1)), section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        const size_t equals = line.find('=');
        if (!text::EqualsIgnoringAsciiCase(Trim(line.substr(0, equals)), key))
            continue;
        // A key without "=" has no value; the platform stops at it and answers with the default.
        if (equals == std::string_view::npos)
            return {};
        found = true;
        std::string_view value = Trim(line.substr(equals + 1));
        // The platform hands values on as C strings.
        value = value.substr(0, value.find('\0'));
        return std::string(Unquote(value));
    }
    return {};
}

bool DecodeUnicodeFile(std::string_view file, std::u16string& text) {
    bool malformed = false;
    if (file.substr(0, 3) == "\xEF\xBB\xBF") {
        text = DecodeUtf8(file.substr(3), malformed);
        return true;
    }
    const bool littleEndian = file.substr(0, 2) == "\xFF\xFE";
    if (littleEndian || file.substr(0, 2) == "\xFE\xFF") {
        text.clear();
        for (size_t i = 2; i + 1 < file.size(); i += 2) {
            const unsigned char first = static_cast<unsigned char>(file[i]);
            const unsigned char second = static_cast<unsigned char>(file[i + 1]);
            text += static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second);
        }
        return true;
    }
    // Today's Notepad saves UTF-8 without a mark. Japanese text in code page 932 is almost never
    // well-formed UTF-8 (its lead bytes 0x81 to 0x9F are UTF-8 continuation bytes), so text that is
    // well-formed and not plain ASCII is taken as UTF-8; anything else stays code page 932.
    if (!HasNonAscii(file))
        return false;
    std::u16string decoded = DecodeUtf8(file, malformed);
    if (malformed)
        return false;
    text = std::move(decoded);
    return true;
}

} // namespace settings_format
