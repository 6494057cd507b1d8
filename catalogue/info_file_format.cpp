#include "catalogue/info_file_format.h"

#include <climits>

#include "catalogue/path_string.h"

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
bool IsCBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
} // namespace

int LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names such as "COM1" or "nul.jpg" open a device in any folder rather than a file in this one: a
// picture named so would make the program read from a serial port or write beside a printer.
bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = AsciiUpper(c);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (stem == device)
            return true;
    }
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

} // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || IsDeviceName(name))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        // The second byte of a double-byte character may be 0x5C and is no separator.
        if (IsLeadByte(byte) && i + 1 < name.size()) {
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
    entry.rotation = LeadingInteger(line.substr(first + 1));
    entry.selected = LeadingInteger(line.substr(second + 1));
    entry.note = std::string(line.substr(third + 1));
    return true;
}

} // namespace info_file
