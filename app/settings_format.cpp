#include "app/settings_format.h"

#include <climits>

namespace settings_format {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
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
        if (line.front() == '[') {
            // Only the first section of the name is searched, like the platform's reader.
            if (sectionSeen)
                return {};
            const size_t close = line.rfind(']');
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos || close == 0 ? std::string_view::npos
                                                                                   : close - 1));
            inSection = EqualsIgnoringCase(name, section);
            sectionSeen = inSection;
            continue;
        }
        if (!inSection)
            continue;
        const size_t equals = line.find('=');
        const std::string_view name = Trim(line.substr(0, equals));
        if (!EqualsIgnoringCase(name, key))
            continue;
        found = true;
        if (equals == std::string_view::npos)
            return {};
        return std::string(Unquote(Trim(line.substr(equals + 1))));
    }
    return {};
}

int LeadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Saturate instead of overflowing on absurdly long numbers.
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

} // namespace settings_format
