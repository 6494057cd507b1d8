// The current picture, from what was read ahead where it can be, and the read-ahead of the pictures
// a step from it reaches.
#include "app/main_dialog.h"
#include "decode/picture_file_decode.h"
#include "view/picture_requests.h"

void MainDialog::ShowCurrentPicture(const Rect& area, bool samePicture) {
    picture.SetShownArea(ShownArea{area, catalogue.CurrentEntry().rotation});
    PictureRequest request;
    // A refresh of the same picture leaves it to the holder, which keeps what it holds while the file
    // and the scale still serve.
    if (!samePicture && RequestForPicture(catalogue, catalogue.current, area, request)) {
        if (auto decoded = pictureReader.Take(request))
            picture.TakeDecoded(request.path, std::move(decoded));
    }
    picture.LoadIfChanged(shownPath);
    pictureReader.ReadAhead(NeighbourRequests(catalogue, showSelectedOnly != 0, area));
}
