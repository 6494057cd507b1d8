// Work in progress: the shooting conditions dialog lands with the Exif work.
#include "app/main_dialog.h"

void MainDialog::OnShootingInfo() {}
