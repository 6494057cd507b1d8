#include "catalogue/picture_files.h"

#include "catalogue/directory_scan.h"

void AddPictureFiles(const std::string& folder, FileList& pictures) {
    DirectoryScan scan(folder + "\\*.jpg", FilesOnly);
    while (const std::string* path = scan.Next())
        pictures.Add(*path);
}
