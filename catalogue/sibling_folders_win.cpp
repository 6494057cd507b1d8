#include "catalogue/sibling_folders.h"

#include "catalogue/directory_scan.h"
#include "catalogue/path_string.h"

void ReadSiblingFolders(FolderNavigation& navigation) {
    navigation.siblingFolders.Clear();
    DirectoryScan scan(navigation.parentFolder + "\\*.*", DirectoriesOnly);
    while (const std::string* path = scan.Next())
        navigation.siblingFolders.Add(LastComponent(*path, '\\'));
    SortFolderNames(navigation.siblingFolders);
}
