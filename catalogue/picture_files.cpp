#include "catalogue/picture_files.h"

#include <unordered_map>

#include "catalogue/directory_scan.h"
#include "catalogue/file_path.h"
#include "catalogue/path_string.h"
#include "platform/file_system.h"

void AddPictureFiles(const std::string& folder, std::vector<ImageEntry>& pictures) {
    DirectoryScan scan(folder + "\\*.jpg", FilesOnly);
    while (const std::string* path = scan.Next()) {
        ImageEntry& picture = pictures.emplace_back();
        picture.SetPath(*path);
        scan.LastWriteDosTime(picture.fileTime);
    }
}

namespace {

constexpr size_t NotListed = static_cast<size_t>(-1);

size_t ListedIndex(const std::vector<ImageEntry>& pictures, size_t listedCount, const std::string& name) {
    for (size_t i = 0; i < listedCount; ++i) {
        if (platform::SameFileName(LastComponent(pictures[i].path, '\\'), name))
            return i;
    }
    return NotListed;
}

} // namespace

void AddUnlistedPictures(const std::string& folder, std::vector<ImageEntry>& pictures) {
    // Names as the file lists them are nearly always the names on disk, letter for letter; only the
    // rest is compared the slower way the file system compares.
    std::unordered_map<std::string, size_t> listedNames;
    for (size_t i = 0; i < pictures.size(); ++i)
        listedNames.emplace(LastComponent(pictures[i].path, '\\'), i);
    const size_t listedCount = pictures.size();
    std::vector<bool> timed(listedCount, false);
    std::vector<ImageEntry> found;
    AddPictureFiles(folder, found);
    for (ImageEntry& picture : found) {
        const std::string name = LastComponent(picture.path, '\\');
        const auto exact = listedNames.find(name);
        const size_t listed = exact != listedNames.end() ? exact->second : ListedIndex(pictures, listedCount, name);
        if (listed == NotListed) {
            pictures.push_back(std::move(picture));
            continue;
        }
        pictures[listed].fileTime = picture.fileTime;
        timed[listed] = true;
    }
    // A listed picture the search passed over (a name it cannot hold) still has a file of its own.
    for (size_t i = 0; i < listedCount; ++i) {
        if (!timed[i])
            FilePath(pictures[i].path).FileTime(pictures[i].fileTime);
    }
}
