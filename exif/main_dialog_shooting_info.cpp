#include "app/main_dialog.h"
#include "exif/shooting_info_dialog.h"

void MainDialog::OnShootingInfo() {
    ShootingInfoDialog dialog(nullptr);
    if (catalogue.count < 1 || catalogue.CurrentEntry().path.empty())
        return;
    dialog.imagePath = catalogue.CurrentEntry().path;
    dialog.DoModal();
}
