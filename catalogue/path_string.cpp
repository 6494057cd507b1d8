#include "catalogue/path_string.h"

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::string CutToCharacterBoundary(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t cut = 0;
    while (cut < maxBytes) {
        const size_t step = IsLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + step > maxBytes)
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
