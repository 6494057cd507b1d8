#include "app/main_dialog.h"

#include "app/settings.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "framework/file_dialog.h"
#include "view/picture_folders.h"

void MainDialog::OnPickFolder() {
    framework::OpenFileRequest request;
    request.defaultExtension = "jpg";
    std::string picked;
    if (!framework::PickFileToOpen(Window(), request, picked))
        return;
    const std::string folder = FolderOfPickedFile(picked);
    if (folder.empty())
        return;
    StoreDistance();
    SaveInfoFile(catalogue);
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    PlacePickedFolder(folder, folderNavigation);
    ReadSiblingFolders(folderNavigation);
    RefreshCurrentImage();
}

void MainDialog::OnStepFolder(FolderStep step) {
    StoreDistance();
    SaveInfoFile(catalogue);
    const std::string folder = FindFolderToLoad(folderNavigation, step, DiskPictureFolders());
    if (folder.empty())
        return;
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    RefreshCurrentImage();
}
