#include "app/image_loader_app.h"

#include "app/main_dialog.h"
#include "app/settings.h"
#include "platform/file_system.h"

bool ImageLoaderApp::InitInstance() {
    // The card search probes every removable drive before the window is first shown.
    platform::FailDriveErrorsQuietly();
    settingsPath = SettingsPathFor(platform::ModuleFilePath());
    MainDialog dialog;
    dialog.DoModal();
    SetMainWindow(nullptr);
    // The whole program has run; nothing is left for a loop of the application's own.
    return false;
}
