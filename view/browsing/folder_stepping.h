#pragma once

#include <string>

#include "catalogue/sibling_folders.h"

// What stepping needs to know of one folder on disk.
struct FolderContents {
    // The folder holds a file matching "*.jpg". A folder that cannot be searched holds none.
    bool holdsPictures = false;
    // Full path of the first sub-folder in the platform's order (no name beginning with "."), or empty.
    // Only looked for when the folder holds no pictures.
    std::string firstSubfolder;
};

class PictureFolderProbe {
public:
    virtual ~PictureFolderProbe() = default;
    virtual FolderContents Look(const std::string& folder) const = 0;
};

// Leaves folder as it is when it holds pictures; else takes its first sub-folder when that one holds
// pictures, as with a camera folder whose pictures lie one level down; else empties it.
void ResolveImageFolder(std::string& folder, const PictureFolderProbe& probe);

// Step folderName one place forward or back in siblingFolders (staying at either end), put the
// resolved path of the folder reached into folder (empty when it is not usable) and take its name
// over even then. NextFolder returns 0 when the last sibling was reached and that sibling's index
// otherwise; PreviousFolder returns the index reached. Both return -1 without siblings. A folderName
// that is not among the siblings counts as one past the last.
int NextFolder(FolderNavigation& navigation, std::string& folder, const PictureFolderProbe& probe);
int PreviousFolder(FolderNavigation& navigation, std::string& folder, const PictureFolderProbe& probe);

enum class FolderStep {
    // Right arrow: the nearest usable folder after this one; at the end, the nearest before it.
    Next,
    // Left arrow: the mirror of Next.
    Previous,
    // Ctrl with the Right arrow: the usable folder nearest to the last.
    Last,
    // Ctrl with the Left arrow: the usable folder nearest to the first.
    First,
};

// Walks the siblings as the arrow key asks and returns the folder to load, or empty when no folder
// was usable. folderName keeps the name of the last folder tried either way.
std::string FindFolderToLoad(FolderNavigation& navigation, FolderStep step, const PictureFolderProbe& probe);
