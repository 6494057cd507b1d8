#include "catalogue/picture_files.h"

#include <unordered_set>

#include "catalogue/directory_scan.h"
#include "catalogue/path_string.h"
#include "platform/file_system.h"

void AddPictureFiles(const std::string& folder, FileList& pictures) {
    DirectoryScan scan(folder + "\\*.jpg", FilesOnly);
    while (const std::string* path = scan.Next())
        pictures.Add(*path);
}

namespace {

bool Lists(const std::vector<ImageEntry>& pictures, size_t listedCount, const std::string& name) {
    for (size_t i = 0; i < listedCount; ++i) {
        if (platform::SameFileName(LastComponent(pictures[i].path, '\\'), name))
            return true;
    }
    return false;
}

} // namespace

void AddUnlistedPictures(const std::string& folder, std::vector<ImageEntry>& pictures) {
    // Names as the file lists them are nearly always the names on disk, letter for letter; only the
    // rest is compared the slower way the file system compares.
    std::unordered_set<std::string> listedNames;
    for (const ImageEntry& picture : pictures)
        listedNames.insert(LastComponent(picture.path, '\\'));
    const size_t listedCount = pictures.size();
    FileList found;
    AddPictureFiles(folder, found);
    while (const std::string* path = found.Next()) {
        const std::string name = LastComponent(*path, '\\');
        if (listedNames.count(name) != 0 || Lists(pictures, listedCount, name))
            continue;
        pictures.emplace_back().SetPath(*path);
    }
}
