#include "view/browsing/picture_folders.h"

#include "platform/file_system.h"

namespace {

// What the platform's "*.jpg" matches among long names: the extension ".jpg" in any letter case. The
// '.' cannot be the second byte of a double-byte character, so the last four bytes are whole
// characters.
bool IsPictureName(const std::string& name) {
    if (name.size() < 4)
        return false;
    const char* extension = name.c_str() + name.size() - 4;
    const char* expected = ".jpg";
    for (int i = 0; i < 4; ++i) {
        char c = extension[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i])
            return false;
    }
    return true;
}

} // namespace

FolderContents DiskPictureFolders::Look(const std::string& folder) const {
    FolderContents contents;
    platform::FindFile find;
    if (!find.First(folder + "\\*"))
        return contents;
    do {
        const std::string& name = find.Name();
        // As the folder scans: nothing whose name begins with a dot, "." and ".." included.
        if (name.empty() || name[0] == '.')
            continue;
        if (!find.IsDirectory() && IsPictureName(name)) {
            contents.holdsPictures = true;
            return contents;
        }
        if (find.IsDirectory() && contents.firstSubfolder.empty())
            contents.firstSubfolder = folder + "\\" + name;
    } while (find.Next());
    return contents;
}
