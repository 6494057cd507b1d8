// The main window's picture view: painting, moving through the pictures, selecting, turning and
// deleting them, and hiding the controls.
#include <windowsx.h>

#include "app/main_dialog.h"
#include "framework/message_box.h"
#include "framework/paint_context.h"
#include "platform/file_system.h"
#include "res/resource.h"
#include "view/browsing/navigation.h"
#include "view/browsing/selection.h"
#include "view/marking/mark_notice_paint.h"
#include "view/picture/empty_view_paint.h"

namespace {

Rect FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

} // namespace

Rect MainDialog::ImageArea() const {
    RECT area{};
    if (controlsShown) {
        GetWindowRect(Item(IDC_PICTURE_FRAME), &area);
        MapWindowPoints(HWND_DESKTOP, Window(), reinterpret_cast<POINT*>(&area), 2);
    } else {
        GetClientRect(Window(), &area);
    }
    return FromRect(area);
}

HFONT MainDialog::DialogFont() const { return reinterpret_cast<HFONT>(SendMessageW(Window(), WM_GETFONT, 0, 0)); }

void MainDialog::OnPaint() {
    if (IsIconic(Window())) {
        framework::PaintContext paint(Window());
        SendMessageW(Window(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Dc()), 0);
        RECT client{};
        GetClientRect(Window(), &client);
        DrawIcon(paint.Dc(), (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon);
        return;
    }
    // A paint comes only when no input waits: the steps have stopped, and the picture they stopped
    // on is decoded now.
    FinishDeferredPicture();
    framework::PaintContext paint(Window());
    const ImageEntry& entry = catalogue.CurrentEntry();
    PictureViewState state;
    state.box = ImageArea();
    state.count = catalogue.count;
    state.current = catalogue.current;
    state.selected = entry.selected != 0;
    state.rotation = entry.rotation;
    state.pupil1[0] = entry.pupil1[0];
    state.pupil1[1] = entry.pupil1[1];
    state.pupil2[0] = entry.pupil2[0];
    state.pupil2[1] = entry.pupil2[1];
    // A marking under way shows its own marks and notice; the last one's come back if it is abandoned.
    if (!tracker)
        state.circles = FoundCircles(placedMarks);
    const std::string emptyText = EmptyViewShown();
    PictureLayout layout;
    if (!emptyText.empty()) {
        PaintEmptyView(paint.Dc(), state.box, emptyText, DialogFont());
    } else if (pictureView.Paint(paint.Dc(), picture, state, layout)) {
        drawRect = layout.drawRect;
        hitRect = layout.hitRect;
        if (tracker)
            tracker->OnPaint(paint.Dc(), drawRect, state.rotation);
        else
            PaintMarkNotice(paint.Dc(), state.box, MarkNoticeText(placedMarks), DialogFont());
    }
    PaintGrip(paint.Dc());
}

void MainDialog::OnNext() {
    StoreDistance();
    catalogue.current = NextPicture(catalogue, showSelectedOnly != 0);
    RefreshCurrentImage();
}

void MainDialog::OnPrevious() {
    StoreDistance();
    catalogue.current = PreviousPicture(catalogue, showSelectedOnly != 0);
    RefreshCurrentImage();
}

void MainDialog::OnFirst() {
    StoreDistance();
    catalogue.current = FirstPicture(catalogue, showSelectedOnly != 0);
    RefreshCurrentImage();
}

void MainDialog::OnLast() {
    StoreDistance();
    catalogue.current = LastPicture(catalogue, showSelectedOnly != 0);
    RefreshCurrentImage();
}

void MainDialog::OnMouseWheel(framework::WindowMessage& message) {
    // The pictures stay put while the pupils are marked (the wheel zooms) or the magnifier is out.
    if (tracker) {
        OnTrackerMouseWheel(message);
        message.result = DefaultProcessing(message);
        return;
    }
    StoreDistance();
    // The steps move without a refresh in between, so ten steps with Ctrl decode one picture.
    catalogue.current = WheelPicture(catalogue, showSelectedOnly != 0, GET_WHEEL_DELTA_WPARAM(message.wParam),
                                     GetKeyState(VK_CONTROL) < 0);
    // A wheel spun fast queues its notches: they show what is ready, as a held key does. No key is
    // held while the wheel turns, even if the window missed a key's release.
    keyHeld = false;
    quickStep = StepInputWaiting();
    RefreshCurrentImage();
    quickStep = false;
    message.result = DefaultProcessing(message);
}

void MainDialog::OnShowSelectedOnly() {
    showSelectedOnly = showSelectedOnly ? 0 : 1;
    SnapToNearestSelected(catalogue);
    RefreshCurrentImage();
}

void MainDialog::OnSelectAll() {
    SelectAll(catalogue);
    RefreshCurrentImage();
}

void MainDialog::OnClearAll() {
    ClearSelection(catalogue);
    RefreshCurrentImage();
}

void MainDialog::OnInvert() {
    InvertSelection(catalogue);
    RefreshCurrentImage();
}

void MainDialog::OnToggleCurrent() {
    // While only selected pictures are visited, Space does nothing at all, not even a refresh.
    if (showSelectedOnly)
        return;
    ToggleCurrentSelection(catalogue);
    RefreshCurrentImage();
}

void MainDialog::OnLButtonDown(framework::WindowMessage& message) {
    if (tracker) {
        OnTrackerLButtonDown(message);
    } else if (!showSelectedOnly &&
               ContainsPoint(hitRect, GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam))) {
        ToggleCurrentSelection(catalogue);
        RefreshCurrentImage();
    }
    SetFocus(Window());
    message.result = DefaultProcessing(message);
}

void MainDialog::OnRotateLeft() {
    if (catalogue.count > 0)
        catalogue.CurrentEntry().rotation += 90;
    RefreshCurrentImage();
}

void MainDialog::OnRotateRight() {
    if (catalogue.count > 0)
        catalogue.CurrentEntry().rotation -= 90;
    RefreshCurrentImage();
}

void MainDialog::OnDelete() {
    if (framework::ShowMessageBox(Window(), "このファイルを削除します", MB_YESNO) != IDYES)
        return;
    // A picture whose file stays on the disk (read-only, locked) stays in the list as it was.
    if (catalogue.count > 0 && platform::RemoveFile(catalogue.CurrentEntry().path))
        catalogue.RemoveEntry(catalogue.current);
    RefreshCurrentImage();
}

void MainDialog::OnToggleControls() {
    ShowControls(controlsShown ? SW_HIDE : SW_SHOW);
    controlsShown = controlsShown ? 0 : 1;
}
