// The camera card coming and going while the window is open, and what the picture frame says while it
// has no picture to show.
#include "app/main_dialog.h"

#include <dbt.h>

#include "app/settings.h"
#include "catalogue/camera_card.h"
#include "catalogue/card_loading.h"
#include "catalogue/path_string.h"
#include "view/picture/empty_view.h"

std::string MainDialog::EmptyViewShown() const {
    EmptyViewFacts facts;
    facts.origin = pictureOrigin;
    facts.pictureCount = catalogue.count;
    facts.pictureHeld = picture.IsLoaded();
    facts.decodePending = pictureDeferred;
    return EmptyViewText(WhichEmptyView(facts), LastComponent(catalogue.CurrentEntry().path, '\\'));
}

void MainDialog::OnDeviceChange(framework::WindowMessage& message) {
    // Every other event, and a query whether a device may go, is granted as the default would.
    message.result = TRUE;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(message.lParam);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return;
    const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header);
    const std::string driveLetters = DriveLettersOfUnitMask(volume->dbcv_unitmask);
    if (message.wParam == DBT_DEVICEARRIVAL)
        OnVolumeArrival(driveLetters);
    else if (message.wParam == DBT_DEVICEREMOVECOMPLETE)
        OnVolumeRemoval(driveLetters);
}

void MainDialog::OnVolumeArrival(const std::string& driveLetters) {
    for (char letter : driveLetters) {
        const std::string root = std::string(1, letter) + ":\\";
        CardArrivalFacts facts;
        facts.cameraCard = IsCameraCardRoot(root, SettingSearchFloppy());
        facts.sameDrive = CardInDrive(pictureOrigin, letter);
        facts.sameFiles = facts.cameraCard && facts.sameDrive && pictureOrigin.cardRemoved &&
                          SamePictureFiles(catalogue, ReadCardPictures(root));
        facts.userWork = HoldsUserWork(catalogue);
        // A dialog of the window's own disables it while it is open.
        facts.busy = !IsWindowEnabled(Window()) || tracker != nullptr;
        switch (DecideCardArrival(pictureOrigin, catalogue.count, facts)) {
        case CardArrival::Load:
            LoadCameraCard();
            break;
        case CardArrival::ShowAgain:
            pictureOrigin.cardRemoved = false;
            RefreshCurrentImage();
            break;
        case CardArrival::Ignore:
            break;
        }
    }
}

void MainDialog::OnVolumeRemoval(const std::string& driveLetters) {
    if (!CardPulledOut(pictureOrigin, driveLetters))
        return;
    // The pictures, their selection and their marks stay, so that the same card put back goes on
    // where it was.
    pictureOrigin.cardRemoved = true;
    const Rect area = ImageArea();
    const RECT invalid{area.left, area.top, area.right, area.bottom};
    InvalidateRect(Window(), &invalid, TRUE);
}
