#pragma once

#include <string>

#include "catalogue/string_array.h"

// Where a folder picked by the user sits among its siblings, which the arrow keys step through.
struct FolderNavigation {
    // The folder holding the picked folder, without a trailing "\".
    std::string parentFolder;
    // The sibling last stepped to; at first the picked folder's name.
    std::string folderName;
    // Names of every sub-folder of parentFolder, in SortFolderNames order.
    StringArray siblingFolders;
};

// The C library's multi-byte comparison under code page 932: character by character, a double-byte
// character counting as its two bytes read as one number, so every half-width katakana sorts before
// every double-byte character. Case-sensitive. Negative, 0 or positive like strcmp.
int CompareMultiByte(const std::string& left, const std::string& right);

// Ascending by CompareMultiByte.
void SortFolderNames(StringArray& names);

// The folder of a picked file: the path cut at its last "\", which is found by characters so that a
// name such as "ソファ.jpg" is not cut inside its first character. Empty when the path has no "\".
std::string FolderOfPickedFile(const std::string& filePath);

// Takes folder as the picked one: folderName becomes its last component and parentFolder what lies
// before that. A drive's root such as "E:" is its own name and parent.
void PlacePickedFolder(const std::string& folder, FolderNavigation& navigation);

// Fills siblingFolders with the names of every sub-folder of parentFolder (none beginning with "."),
// sorted by SortFolderNames. Reads the disk: Windows only.
void ReadSiblingFolders(FolderNavigation& navigation);
