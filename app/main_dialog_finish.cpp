#include "app/main_dialog.h"

#include <ctime>

#include "app/settings.h"
#include "catalogue/camera_card.h"
#include "catalogue/info_file.h"
#include "framework/message_box.h"
#include "output/date_folders.h"
#include "output/destination_dialog.h"
#include "output/finish_copy.h"
#include "output/finish_plan.h"

// "コピー＆終了": how the pictures of this run leave the program, and the end of the main window.
void MainDialog::OnOK() {
    StoreDistance();
    const std::string library = SettingImageLibrary();
    if (!library.empty()) {
        const std::string* current = catalogue.CurrentPath();
        // Pictures from a card are filed by date; a folder on a fixed drive keeps them where they are.
        if (current && IsOnRemovableDrive(*current))
            CopyToDateFolders(Window(), catalogue, library);
        else
            SaveInfoFile(catalogue);
        ResizableDialog::OnOK();
        return;
    }

    if (CountedPictures(catalogue) == 0) {
        if (framework::ShowMessageBox(Window(), "選択画像がありません。処理を終了しますか？", MB_OKCANCEL) == IDOK)
            ResizableDialog::OnOK();
        SaveInfoFile(catalogue);
        return;
    }

    // A settings folder that code page 932 cannot hold gives no folder to start a relative "des" from.
    std::string settingsFile;
    settingsPath.Text(settingsFile);
    DestinationDialog destination(nullptr, SettingDestination(), settingsFile);
    destination.DoModal();
    if (destination.outcome == OutcomeForceEnd) {
        ResizableDialog::OnOK();
        return;
    }
    if (destination.outcome == OutcomeBack)
        return;
    if (framework::ShowMessageBox(Window(), "処理を実行します", MB_OKCANCEL) != IDOK)
        return;
    CopyMarkedPictures(catalogue, destination.folder, destination.copyMode, SettingPd(), std::time(nullptr));
    ResizableDialog::OnOK();
}
