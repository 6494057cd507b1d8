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

bool IsCameraCardRoot(const std::string& root, int searchFloppy) {
    if (root.empty() || (searchFloppy == 0 && IsFloppyLetter(root[0])))
        return false;
    if (!platform::IsRemovableDriveRoot(root))
        return false;
    // The platform's names compare without regard to case, so this finds "DCIM" as well; a drive
    // without a medium fails here too.
    return FilePath(root + "dcim").Exists();
}

std::string FindCameraCard(int searchFloppy) {
    for (const std::string& root : platform::LogicalDriveRoots()) {
        // The first card decides, even when none of its folders holds pictures.
        if (IsCameraCardRoot(root, searchFloppy))
            return root;
    }
    return {};
}

void AddCardPictureFolders(const std::string& root, FileList& folders) {
    const std::string dcim = root + "dcim";
    DirectoryScan scan(dcim + "\\*.*", DirectoriesOnly);
    while (const std::string* folder = scan.Next()) {
        if (IsPictureFolderName(folder->substr(dcim.size() + 1)))
            folders.Add(*folder);
    }
}

int FindCameraFolders(FileList& folders, int searchFloppy) {
    const std::string root = FindCameraCard(searchFloppy);
    if (root.empty())
        return -1;
    AddCardPictureFolders(root, folders);
    return 0;
}

bool IsOnRemovableDrive(const std::string& path) {
    if (path.empty())
        return false;
    return platform::IsRemovableDriveRoot(path.substr(0, 3));
}
