// The main window's mouse trackers: marking the pupils and the magnifier.
#include <windowsx.h>

#include "app/main_dialog.h"
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "app/settings.h"
#include "view/browsing/picture_requests.h"
#include "view/marking/magnifier_tracker.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/gdi_objects.h"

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
    const bool propose = SettingProposePupils() != 0 && catalogue.count > 0 && picture.IsLoaded();
    // The zoom draws from the picture's full size, and the eyes are looked for in it: its decode
    // starts now, so that a user who looks for a moment before turning the wheel does not wait for it.
    PictureRequest request;
    if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, ImageArea(), request)) {
        std::function<void()> decoded;
        if (propose) {
            const HWND dialog = Window();
            const WPARAM asked = ++fullSizeAsked;
            decoded = [dialog, asked] { PostMessageW(dialog, MessageFullSizeDecoded, asked, 0); };
        }
        pictureReader.ReadInFull(request, std::move(decoded));
    }
    if (propose)
        ProposePupils(static_cast<PupilTracker&>(*tracker));
}

void MainDialog::ProposePupils(PupilTracker& pupils) {
    pupils.ShowLooking(Window());
    // Pressed before the reader went idle: the search is made ready while the full size decodes.
    eyePairLooker.Prepare();
    LookForEyesWhenPixelsAtHand();
    // Enter accepts: the key map hears it from the dialog, whichever control was pressed.
    SetFocus(Window());
}

void MainDialog::LookForEyesWhenPixelsAtHand() {
    auto* pupils = dynamic_cast<PupilTracker*>(tracker.get());
    PictureRequest request;
    if (!pupils || !pupils->AwaitsPixels() ||
        (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, ImageArea(), request)))
        return;
    EyePairLookRequest look;
    picture.FinestPixels(look.pixels);
    look.pixelsOwner = picture.FinestPixelsOwner();
    look.quarterTurns = pupils->QuarterTurns();
    const HWND dialog = Window();
    look.answered = [dialog] { PostMessageW(dialog, MessageEyesLookedFor, 0, 0); };
    pupils->Searching(eyePairLooker.Look(std::move(look)));
}

void MainDialog::OnFullSizeDecoded(WPARAM asked) {
    // The news of an earlier ask may be of a picture left since: taking the full size now would wait
    // for the decode of this one.
    const auto* pupils = dynamic_cast<const PupilTracker*>(tracker.get());
    if (asked != fullSizeAsked || !pupils || !pupils->AwaitsPixels())
        return;
    HoldFullResolution();
    LookForEyesWhenPixelsAtHand();
}

void MainDialog::OnEyesLookedFor() {
    // Every answer waiting is taken, so that none keeps its pixels; each tracker shows only its own.
    while (const std::optional<EyePairLookAnswer> answer = eyePairLooker.TakeAnswer()) {
        if (auto* pupils = dynamic_cast<PupilTracker*>(tracker.get()))
            pupils->TakeLook(*answer, Window());
    }
}

void MainDialog::DropEyeLook() {
    if (auto* pupils = dynamic_cast<PupilTracker*>(tracker.get()))
        pupils->DropLook(Window());
}

bool MainDialog::OnAcceptProposedPupils() {
    auto* pupils = dynamic_cast<PupilTracker*>(tracker.get());
    if (!pupils)
        return false;
    // Enter during the look neither accepts marks not yet seen nor leaves the picture being marked.
    if (pupils->Proposals().State() == ProposalState::Looking)
        return true;
    if (!pupils->Accept(Window()))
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
    // A zoom before the full size is ready waits for it, then shows; a look that waited for it too
    // begins.
    HoldFullResolution();
    LookForEyesWhenPixelsAtHand();
    // The wheel's position comes in screen coordinates.
    POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    ScreenToClient(Window(), &at);
    tracker->OnMouseWheel(GET_KEYSTATE_WPARAM(message.wParam), GET_WHEEL_DELTA_WPARAM(message.wParam), at.x, at.y,
                          Window());
}
