// Work in progress: the camera card and folder loading land with the catalogue work.
#include "app/main_dialog.h"

void MainDialog::LoadCameraCard() {
    StoreDistance();
    SaveInfoFile();
    catalogue.Clear();
    RefreshCurrentImage();
}

void MainDialog::LoadFolder(const std::string&) { catalogue.Clear(); }

int MainDialog::LoadInfoFile(const std::string&) { return -999; }

int MainDialog::SaveInfoFile() { return 0; }
