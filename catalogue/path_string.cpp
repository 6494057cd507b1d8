#include "catalogue/path_string.h"

#include "text/ascii_text.h"

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

bool IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

std::string CutToCharacterBoundary(const std::string& text, size_t maxBytes) {
    // A text that ends in a lead byte loses it too, however short: the byte would take whatever is
    // joined to the text next, such as the "\\" before a file name, as its second half.
    const size_t limit = text.size() < maxBytes ? text.size() : maxBytes;
    size_t cut = 0;
    while (cut < limit) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + step > limit)
            break;
        cut += step;
    }
    return text.substr(0, cut);
}

size_t FindLastSeparator(const std::string& path, char separator) {
    size_t last = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (path[i] == separator)
            last = i;
    }
    return last;
}

bool ReplaceLastComponent(std::string& path, const char* name, char separator) {
    const size_t last = FindLastSeparator(path, separator);
    if (last == std::string::npos)
        return false;
    if (!name) {
        path.erase(last);
        return true;
    }
    if (*name == separator)
        ++name;
    path.replace(last + 1, std::string::npos, name);
    return true;
}

bool AppendComponent(std::string& path, const std::string& name, char separator) {
    // By characters, not by the last byte: a folder named "表" ends in the separator's byte, and joining
    // without a separator would name a different file.
    if (path.empty() || FindLastSeparator(path, separator) != path.size() - 1)
        path += separator;
    path += name;
    return true;
}

std::string LastComponent(const std::string& path, char separator) {
    const size_t last = FindLastSeparator(path, separator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

namespace {

// The path's characters with each run of separators cut to one, ASCII letters lowered.
std::string FoldedPath(const std::string& path, char separator) {
    std::string folded;
    bool afterSeparator = false;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            folded += path.substr(i++, 2);
            afterSeparator = false;
            continue;
        }
        const bool isSeparator = path[i] == separator;
        if (!(isSeparator && afterSeparator))
            folded += text::AsciiLower(path[i]);
        afterSeparator = isSeparator;
    }
    return folded;
}

} // namespace

bool SamePathIgnoringCase(const std::string& a, const std::string& b, char separator) {
    return FoldedPath(a, separator) == FoldedPath(b, separator);
}
