// The current picture, from what was read ahead where it can be, and the read-ahead of the pictures
// a step from it reaches.
#include "app/main_dialog.h"
#include "decode/picture_file_decode.h"
#include "decode/thumbnail_decode.h"
#include "view/browsing/picture_requests.h"

void MainDialog::ShowCurrentPicture(const Rect& area, bool samePicture) {
    picture.SetShownArea(ShownArea{area, catalogue.CurrentEntry().rotation});
    PictureRequest request;
    const bool requested = RequestForPicture(catalogue, catalogue.current, area, request);
    // Without a current picture no full size may stay behind; with one, the reader keeps only its own.
    if (!requested)
        pictureReader.DropInFull();
    if (quickStep && !samePicture) {
        // The step must show at once; the picture itself waits until the steps stop.
        auto ready = requested ? pictureReader.Ready(request) : nullptr;
        if (!ready && requested)
            ready = DecodeThumbnail(request.path);
        // Emptied through a load of no file, so that the holder also forgets which file it held:
        // coming back to that file must load it again, not keep the emptied holder.
        if (ready)
            picture.TakeDecoded(request, std::move(ready));
        else
            picture.LoadIfChanged(std::string());
        pictureDeferred = true;
        return;
    }
    const bool deferred = pictureDeferred;
    pictureDeferred = false;
    // A refresh of the same picture leaves it to the holder, which keeps what it holds while the file
    // and the scale still serve; a picture shown from what was ready is decoded now.
    if ((!samePicture || deferred) && requested) {
        if (auto decoded = pictureReader.Take(request, pictureView.FitAsDecoded(area, request.rotation)))
            picture.TakeDecoded(request, std::move(decoded));
    }
    picture.LoadIfChanged(shownPath);
    pictureReader.ReadAhead(NeighbourRequests(catalogue, showSelectedOnly != 0, area));
}

void MainDialog::FinishDeferredPicture() {
    if (!pictureDeferred || keyHeld)
        return;
    const Rect area = ImageArea();
    ShowCurrentPicture(area, true);
    const RECT invalid{area.left, area.top, area.right, area.bottom};
    InvalidateRect(Window(), &invalid, FALSE);
}

bool MainDialog::StepInputWaiting() {
    MSG next{};
    return PeekMessageW(&next, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD) ||
           PeekMessageW(&next, nullptr, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_NOREMOVE | PM_NOYIELD);
}
