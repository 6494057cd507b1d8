#include "catalogue/info_file_format.h"

#include "catalogue/path_string.h"
#include "text/ascii_text.h"

namespace info_file {

bool LineCursor::Next(std::string_view& line) {
    if (offset >= text.size())
        return false;
    const size_t newline = text.find('\n', offset);
    size_t contentEnd = newline == std::string_view::npos ? text.size() : newline;
    const size_t nextLine = newline == std::string_view::npos ? text.size() : newline + 1;
    if (newline != std::string_view::npos && contentEnd > offset && text[contentEnd - 1] == '\r')
        --contentEnd;
    if (contentEnd - offset > MaxLineBytes) {
        line = text.substr(offset, MaxLineBytes);
        offset += MaxLineBytes;
        return true;
    }
    line = text.substr(offset, contentEnd - offset);
    offset = nextLine;
    return true;
}

bool IsCommentLine(std::string_view line) { return !line.empty() && line[0] == '/'; }

namespace {

// Names such as "COM1" or "nul.jpg" open a device in any folder rather than a file in this one: a
// picture named so would make the program read from a serial port or write beside a printer.
bool IsDeviceName(std::string_view name) {
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (text::EqualsIgnoringAsciiCase(stem, device))
            return true;
    }
    return stem.size() == 4 &&
           (text::EqualsIgnoringAsciiCase(stem.substr(0, 3), "COM") ||
            text::EqualsIgnoringAsciiCase(stem.substr(0, 3), "LPT")) &&
           stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || IsDeviceName(name))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        // The second byte of a double-byte character may be 0x5C and is no separator. A lead byte
        // without a second byte that can close it is no code page 932 text: the OS would read the
        // byte after it as a character of its own, a "/" or ":" that this check did not see.
        if (IsLeadByte(byte)) {
            if (i + 1 >= name.size() || !IsTrailByte(static_cast<unsigned char>(name[i + 1])))
                return false;
            ++i;
            continue;
        }
        if (byte < 0x20 || byte == '\\' || byte == '/' || byte == ':')
            return false;
    }
    return true;
}

bool ParseEntryLine(std::string_view line, EntryLine& entry) {
    const size_t first = line.find(',');
    if (first == std::string_view::npos)
        return false;
    const size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos)
        return false;
    const size_t third = line.find(',', second + 1);
    if (third == std::string_view::npos)
        return false;
    const std::string_view name = line.substr(0, first);
    if (!IsPlainFileName(name))
        return false;
    entry.name = std::string(name);
    entry.rotation = text::LeadingInteger(line.substr(first + 1), text::IntegerSyntax::CDecimal);
    entry.selected = text::LeadingInteger(line.substr(second + 1), text::IntegerSyntax::CDecimal);
    entry.note = std::string(line.substr(third + 1));
    return true;
}

} // namespace info_file
