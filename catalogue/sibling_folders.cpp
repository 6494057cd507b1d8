#include "catalogue/sibling_folders.h"

#include <utility>

#include "catalogue/path_string.h"

namespace {

// The next character at offset as one number, 0 at the end. A lead byte whose second byte is missing
// ends the text, as it does for the C library.
unsigned NextCharacter(const std::string& text, size_t& offset) {
    if (offset >= text.size())
        return 0;
    unsigned character = static_cast<unsigned char>(text[offset++]);
    if (!IsLeadByte(static_cast<unsigned char>(character)))
        return character;
    if (offset >= text.size())
        return 0;
    return (character << 8) | static_cast<unsigned char>(text[offset++]);
}

} // namespace

int CompareMultiByte(const std::string& left, const std::string& right) {
    size_t leftOffset = 0;
    size_t rightOffset = 0;
    for (;;) {
        const unsigned leftCharacter = NextCharacter(left, leftOffset);
        const unsigned rightCharacter = NextCharacter(right, rightOffset);
        if (leftCharacter != rightCharacter)
            return leftCharacter < rightCharacter ? -1 : 1;
        if (leftCharacter == 0)
            return 0;
    }
}

void SortFolderNames(StringArray& names) {
    for (int i = 0; i + 1 < names.count(); ++i) {
        for (int j = i + 1; j < names.count(); ++j) {
            if (CompareMultiByte(names[i], names[j]) > 0)
                std::swap(names[i], names[j]);
        }
    }
}

std::string FolderOfPickedFile(const std::string& filePath) {
    std::string folder = filePath;
    if (!ReplaceLastComponent(folder, nullptr, '\\'))
        return {};
    return folder;
}

void PlacePickedFolder(const std::string& folder, FolderNavigation& navigation) {
    navigation.parentFolder = folder;
    navigation.folderName = LastComponent(folder, '\\');
    ReplaceLastComponent(navigation.parentFolder, nullptr, '\\');
}
