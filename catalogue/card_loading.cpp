#include "app/main_dialog.h"

#include "app/settings.h"
#include "catalogue/camera_card.h"
#include "catalogue/picture_files.h"

void MainDialog::LoadCameraCard() {
    StoreDistance();
    SaveInfoFile();

    FileList folders;
    FindCameraFolders(folders);
    FileList pictures;
    while (const std::string* folder = folders.Next())
        AddPictureFiles(*folder, pictures);

    catalogue.Fill(pictures);
    catalogue.current = 0;
    catalogue.ReadTimesAndSort();
    if (ReadSettingInt("bShowLast", 1) != 0 && catalogue.count != 0)
        catalogue.current = catalogue.count - 1;
    RefreshCurrentImage();
}
