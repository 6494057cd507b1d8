/*
 * Answers both folder questions from the first match of a directory scan: no match means no
 * pictures, or an empty subfolder name.
 */
#include "view/picture_folders.h"

#include "catalogue/directory_scan.h"

bool DiskPictureFolders::HoldsPictures(const std::string& folder) const {
    DirectoryScan scan(folder + "\\*.jpg", FilesOnly);
    return scan.Next() != nullptr;
}

std::string DiskPictureFolders::FirstSubfolder(const std::string& folder) const {
    DirectoryScan scan(folder + "\\*.*", DirectoriesOnly);
    const std::string* subfolder = scan.Next();
    return subfolder ? *subfolder : std::string();
}
