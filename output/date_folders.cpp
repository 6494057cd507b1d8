#include "output/date_folders.h"

#include "catalogue/file_path.h"
#include "catalogue/image_catalogue.h"
#include "catalogue/path_string.h"
#include "exif/shooting_info.h"
#include "framework/message_box.h"
#include "output/date_folder_name.h"
#include "platform/file_system.h"
#include "view/navigation.h"

int PrepareDateFolder(const std::string& picturePath, const std::string& libraryFolder, std::string& dateText,
                      std::string& dateFolder) {
    const FilePath library(libraryFolder);
    // A drive's root exists without being found by a search, so only a file is refused.
    if (!library.Exists() || library.Kind() == 0)
        return -1;
    ShootingInfo info;
    if (ReadShootingInfo(info, picturePath) != 0)
        return -2;
    std::string text;
    if (!DateFolderText(info.dateTimeOriginal, text))
        return -2;
    std::string folder = libraryFolder;
    AppendComponent(folder, text, '\\');
    // A file of the folder's name would take the copies' place.
    if (FilePath(folder).Kind() != 1 && !platform::MakeDirectory(folder))
        return -2;
    dateText = text;
    dateFolder = folder;
    return 0;
}

void CopyToDateFolders(HWND owner, ImageCatalogue& catalogue, const std::string& libraryFolder) {
    const std::string question = "[" + libraryFolder + "]に撮影日時毎にフォルダーを作成して画像をコピーします";
    if (framework::ShowMessageBox(owner, question, MB_OKCANCEL) != IDOK)
        return;

    catalogue.current = 0;
    SnapToNearestSelected(catalogue);
    const int selected = catalogue.SelectedCount();
    for (int i = 0; i < selected; ++i) {
        std::string dateText;
        std::string dateFolder;
        const std::string* path = catalogue.CurrentPath();
        // Only a picture that reached its folder is listed there.
        if (path && PrepareDateFolder(*path, libraryFolder, dateText, dateFolder) == 0 &&
            platform::CopyFileReplacing(*path, dateFolder + "\\" + LastComponent(*path, '\\')))
            catalogue.CurrentEntry().dateFolder = DateFolderNumber(dateText);
        catalogue.NextSelected();
    }

    // Each date folder's file is written when the first of its pictures comes up; that lists them all
    // and takes them off, so the file is written once.
    catalogue.current = 0;
    SnapToNearestSelected(catalogue);
    for (int i = 0; i < selected; ++i) {
        const int dateFolder = catalogue.CurrentEntry().dateFolder;
        if (dateFolder != 0)
            catalogue.WriteDateInfoFile(DateInfoFilePath(libraryFolder, dateFolder), dateFolder);
        catalogue.NextSelected();
    }
}
