#include "catalogue/camera_card.h"

#include "catalogue/directory_scan.h"
#include "catalogue/file_path.h"
#include "platform/file_system.h"

namespace {

bool IsFloppyLetter(char letter) { return letter == 'a' || letter == 'A' || letter == 'b' || letter == 'B'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The camera file system names its picture folders with three digits and five free characters.
bool IsPictureFolderName(const std::string& name) {
    return name.size() == 8 && IsDigit(name[0]) && IsDigit(name[1]) && IsDigit(name[2]);
}

} // namespace

int FindCameraFolders(FileList& folders, int searchFloppy) {
    const std::vector<std::string> roots = platform::LogicalDriveRoots();
    for (const std::string& root : roots) {
        if (searchFloppy == 0 && IsFloppyLetter(root[0]))
            continue;
        if (!platform::IsRemovableDriveRoot(root))
            continue;
        // The platform's names compare without regard to case, so this finds "DCIM" as well; a drive
        // without a medium fails here too.
        const std::string dcim = root + "dcim";
        if (!FilePath(dcim).Exists())
            continue;
        DirectoryScan scan(dcim + "\\*.*", DirectoriesOnly);
        while (const std::string* folder = scan.Next()) {
            if (IsPictureFolderName(folder->substr(dcim.size() + 1)))
                folders.Add(*folder);
        }
        // The first card decides, even when none of its folders holds pictures.
        return 0;
    }
    return -1;
}

bool IsOnRemovableDrive(const std::string& path) {
    if (path.empty())
        return false;
    return platform::IsRemovableDriveRoot(path.substr(0, 3));
}
