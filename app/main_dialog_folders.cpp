#include "app/main_dialog.h"

#include "app/settings.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/path_string.h"
#include "catalogue/update_lock.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "output/finish_steps.h"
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
    if (!SaveInfoFileOrTell(Leaving::Folder))
        return;
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    PlacePickedFolder(folder, folderNavigation);
    ReadSiblingFolders(folderNavigation);
    RefreshCurrentImage();
}

void MainDialog::OnStepFolder(FolderStep step) {
    StoreDistance();
    if (!SaveInfoFileOrTell(Leaving::Folder))
        return;
    const std::string folder = FindFolderToLoad(folderNavigation, step, DiskPictureFolders());
    if (folder.empty())
        return;
    LoadFolder(catalogue, folder, SettingAutoRotate());
    pictureOrigin = PictureOrigin{PictureSource::Folder, {}, false};
    RefreshCurrentImage();
}

bool MainDialog::SaveInfoFileOrTell(Leaving leaving) {
    const InfoFileSave save = InfoFileSaveOf(catalogue);
    // Nearly always the lock is free: the file is written at once, with no window.
    UpdateWait once;
    once.milliseconds = 0;
    int result = WriteInfoFileSave(save, {}, once);
    if (result == InfoFileLocked) {
        // Another station is updating the file: the wait goes on a worker under the progress window,
        // which says what it waits for and whose "中止" ends the wait, and the window stays painted.
        RunFinishWorkThatWaits(Window(), [&save, &result](const std::function<void()>& waiting,
                                                          const std::function<bool()>& givenUp) {
            UpdateWait wait;
            wait.givenUp = givenUp;
            result = WriteInfoFileSave(save, waiting, wait);
        });
    }
    if (result == 0)
        return true;
    std::string folder = catalogue.CurrentEntry().path;
    ReplaceLastComponent(folder, nullptr, '\\');
    if (result == InfoFileLocked) {
        // The pictures' state is only in this window now: it stays, to be saved by the next save.
        const std::string locked = "[" + folder + "]の_imageloader.txtを保存できませんでした。\n" +
                                   "他のステーションが情報ファイルを更新し続けています。";
        if (leaving == Leaving::Folder) {
            framework::ShowMessageBox(Window(),
                                      locked + "\n選択、回転とメモはこのままです。しばらくしてからもう一度操作してください。",
                                      MB_OK);
            return false;
        }
        return framework::ShowMessageBox(
                   Window(), locked + "\n終了すると、このフォルダーの画像の選択と回転は、次に開いたときには戻りません。\n終了しますか？",
                   MB_OKCANCEL) == IDOK;
    }
    const std::string notSaved = "[" + folder + "]に_imageloader.txtを保存できませんでした。\n" +
                                 "このフォルダーの画像の選択と回転は、次に開いたときには戻りません。";
    if (leaving == Leaving::Folder) {
        framework::ShowMessageBox(Window(), notSaved, MB_OK);
        return true;
    }
    return framework::ShowMessageBox(Window(), notSaved + "\n終了しますか？", MB_OKCANCEL) == IDOK;
}
