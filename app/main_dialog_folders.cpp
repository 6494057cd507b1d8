#include "app/main_dialog.h"

#include "app/settings.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/path_string.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "view/browsing/picture_folders.h"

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
    SaveInfoFileOrTell(Leaving::Folder);
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    PlacePickedFolder(folder, folderNavigation);
    ReadSiblingFolders(folderNavigation);
    RefreshCurrentImage();
}

void MainDialog::OnStepFolder(FolderStep step) {
    StoreDistance();
    SaveInfoFileOrTell(Leaving::Folder);
    const std::string folder = FindFolderToLoad(folderNavigation, step, DiskPictureFolders());
    if (folder.empty())
        return;
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    RefreshCurrentImage();
}

bool MainDialog::SaveInfoFileOrTell(Leaving leaving) {
    if (SaveInfoFile(catalogue) != InfoFileNotSaved)
        return true;
    std::string folder = catalogue.CurrentEntry().path;
    ReplaceLastComponent(folder, nullptr, '\\');
    const std::string notSaved = "[" + folder + "]に_imageloader.txtを保存できませんでした。\n" +
                                 "このフォルダーの画像の選択と回転は、次に開いたときには戻りません。";
    if (leaving == Leaving::Folder) {
        framework::ShowMessageBox(Window(), notSaved, MB_OK);
        return true;
    }
    return framework::ShowMessageBox(Window(), notSaved + "\n終了しますか？", MB_OKCANCEL) == IDOK;
}
