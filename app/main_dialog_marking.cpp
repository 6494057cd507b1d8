// The main window's mouse trackers: marking the pupils and the magnifier.
#include <windowsx.h>

#include "app/main_dialog.h"
#include <algorithm>

#include "app/settings.h"
#include "view/browsing/picture_requests.h"
#include "view/marking/magnifier_tracker.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/gdi_objects.h"

namespace {

// The wait cursor while the window looks, put back when the look is done.
class WaitCursor {
public:
    WaitCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};

} // namespace

void MainDialog::OnMarkPupils() {
    StoreDistance();
    SetCapture(Window());
    tracker = std::make_unique<PupilTracker>(hitRect, drawRect, catalogue.CurrentEntry().rotation, picture,
                                             NoticePlace{ImageArea(), DialogFont()});
    // The last marking's outlines and notice give way to this one's.
    if (placedMarks.count > 0) {
        const Rect area = ImageArea();
        const RECT shown{area.left, area.top, area.right, area.bottom};
        InvalidateRect(Window(), &shown, TRUE);
    }
    // The zoom draws from the picture's full size: its decode starts now, so that a user who looks
    // for a moment before turning the wheel does not wait for it.
    PictureRequest request;
    if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, ImageArea(), request))
        pictureReader.ReadInFull(request);
    if (SettingProposePupils() != 0 && catalogue.count > 0 && picture.IsLoaded())
        ProposePupils(static_cast<PupilTracker&>(*tracker));
}

void MainDialog::ProposePupils(PupilTracker& pupils) {
    // The eyes are looked for in the picture's own pixels: the window says that it looks before it
    // waits for them.
    pupils.ShowLooking(Window());
    WaitCursor wait;
    HoldFullResolution();
    pupils.Propose(Window());
    // Enter accepts: the key map hears it from the dialog, whichever control was pressed.
    SetFocus(Window());
}

bool MainDialog::OnAcceptProposedPupils() {
    auto* pupils = dynamic_cast<PupilTracker*>(tracker.get());
    if (!pupils || !pupils->Accept(Window()))
        return false;
    StorePlacedPupils(*pupils);
    tracker.reset();
    RefreshCurrentImage();
    return true;
}

void MainDialog::StorePlacedPupils(const PupilTracker& pupils) {
    if (catalogue.count == 0)
        return;
    ImageEntry& entry = catalogue.CurrentEntry();
    std::copy(pupils.FirstPupil(), pupils.FirstPupil() + 2, entry.pupil1);
    std::copy(pupils.SecondPupil(), pupils.SecondPupil() + 2, entry.pupil2);
    placedMarks = pupils.Placed();
    // Marking a picture selects it.
    entry.selected = 1;
}

void MainDialog::HoldFullResolution() {
    PictureRequest request;
    if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, ImageArea(), request))
        picture.TakeFullResolution(pictureReader.TakeInFull(request));
}

void MainDialog::OnMagnifier() {
    // Only a picture that is shown has a size to magnify; one that could not be decoded has none.
    if (catalogue.count == 0 || !picture.IsLoaded())
        return;
    {
        ClientDc dc(Window());
        if (picture.WidthPixels(dc.Get()) <= 0 || picture.HeightPixels(dc.Get()) <= 0)
            return;
    }
    // The picture's own pixels, decoded once while it stays the current picture.
    HoldFullResolution();
    SetCapture(Window());
    tracker = std::make_unique<MagnifierTracker>(drawRect, picture);
}

void MainDialog::OnTrackerLButtonDown(const framework::WindowMessage& message) {
    const UINT keys = static_cast<UINT>(message.wParam);
    const int x = GET_X_LPARAM(message.lParam);
    const int y = GET_Y_LPARAM(message.lParam);
    auto* pupils = dynamic_cast<PupilTracker*>(tracker.get());
    if (pupils) {
        pupils->SetSnapping(SettingSnapPupil() != 0);
        // The eye is looked for in the picture's own pixels: a click before they are ready waits.
        if (pupils->SearchesAt(keys, x, y))
            HoldFullResolution();
    }
    const int result = tracker->OnLButtonDown(keys, x, y, Window());
    if (result <= TrackingContinues)
        return;
    ImageEntry& entry = catalogue.CurrentEntry();
    if (result == TrackingPointsPlaced && pupils) {
        StorePlacedPupils(*pupils);
    } else if (catalogue.count > 0 && result == TrackingCancelled) {
        entry.pupil1[0] = entry.pupil1[1] = 0.0;
        entry.pupil2[0] = entry.pupil2[1] = 0.0;
        placedMarks = PlacedMarks();
    }
    tracker.reset();
    RefreshCurrentImage();
}

void MainDialog::OnRButtonDown(framework::WindowMessage& message) {
    if (tracker && tracker->OnRButtonDown(static_cast<UINT>(message.wParam), GET_X_LPARAM(message.lParam),
                                          GET_Y_LPARAM(message.lParam), Window()) != 0) {
        tracker.reset();
        RefreshCurrentImage();
    }
    message.result = DefaultProcessing(message);
}

void MainDialog::OnMouseMove(framework::WindowMessage& message) {
    if (tracker)
        tracker->OnMouseMove(static_cast<UINT>(message.wParam), GET_X_LPARAM(message.lParam),
                             GET_Y_LPARAM(message.lParam), Window());
    message.result = DefaultProcessing(message);
}

void MainDialog::OnTrackerMouseWheel(const framework::WindowMessage& message) {
    // A zoom before the full size is ready waits for it, then shows.
    HoldFullResolution();
    // The wheel's position comes in screen coordinates.
    POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    ScreenToClient(Window(), &at);
    tracker->OnMouseWheel(GET_KEYSTATE_WPARAM(message.wParam), GET_WHEEL_DELTA_WPARAM(message.wParam), at.x, at.y,
                          Window());
}
