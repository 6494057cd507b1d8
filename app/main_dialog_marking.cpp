// The main window's mouse trackers: marking the pupils and the magnifier.
#include <windowsx.h>

#include "app/main_dialog.h"
#include "view/gdi_objects.h"
#include "view/image_geometry.h"
#include "view/magnifier_tracker.h"
#include "view/pupil_tracker.h"

void MainDialog::OnMarkPupils() {
    StoreDistance();
    SetCapture(Window());
    tracker = std::make_unique<PupilTracker>(hitRect);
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
    SetCapture(Window());
    tracker = std::make_unique<MagnifierTracker>(drawRect, picture);
}

void MainDialog::OnTrackerLButtonDown(const framework::WindowMessage& message) {
    const int result = tracker->OnLButtonDown(static_cast<UINT>(message.wParam), GET_X_LPARAM(message.lParam),
                                              GET_Y_LPARAM(message.lParam), Window());
    if (result <= TrackingContinues)
        return;
    ImageEntry& entry = catalogue.CurrentEntry();
    const auto* pupils = dynamic_cast<const PupilTracker*>(tracker.get());
    if (catalogue.count > 0 && result == TrackingPointsPlaced && pupils) {
        const POINT& first = pupils->FirstPoint();
        const POINT& second = pupils->SecondPoint();
        ClientToImage(drawRect, entry.rotation, first.x, first.y, second.x, second.y, entry.pupil1, entry.pupil2);
        // Marking a picture selects it.
        entry.selected = 1;
    } else if (catalogue.count > 0 && result == TrackingCancelled) {
        entry.pupil1[0] = entry.pupil1[1] = 0.0;
        entry.pupil2[0] = entry.pupil2[1] = 0.0;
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
