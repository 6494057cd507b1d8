#include "view/marking/magnifier_tracker.h"

#include "view/marking/tracker_geometry.h"
#include "view/picture/gdi_objects.h"
#include "view/picture/image_geometry.h"

namespace {

RECT ToRECT(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

} // namespace

MagnifierTracker::MagnifierTracker(const Rect& pictureArea, PictureHolder& shownPicture)
    : area(pictureArea), picture(shownPicture) {}

int MagnifierTracker::OnLButtonDown(UINT, int, int, HWND) {
    ReleaseCapture();
    return TrackingEnded;
}

int MagnifierTracker::OnRButtonDown(UINT, int, int, HWND) {
    ReleaseCapture();
    return TrackingEnded;
}

void MagnifierTracker::OnMouseMove(UINT keys, int x, int y, HWND dialog) {
    if (!ContainsPoint(area, x, y))
        return;
    ClientDc dc(dialog);
    // Asking for the pixel size first renews the HIMETRIC size, which then belongs to the picture
    // held now even when no paint has followed its loading.
    const int pxWidth = picture.WidthPixels(dc.Get());
    const int pxHeight = picture.HeightPixels(dc.Get());
    MagnifiedPart part;
    const int zoom = MagnifierZoom((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
    if (!MagnifiedPartAt(area, static_cast<int>(picture.HimetricWidth()), static_cast<int>(picture.HimetricHeight()),
                         pxWidth, pxHeight, zoom, x, y, part))
        return;
    picture.RenderPart(dc.Get(), ToRECT(part.dest), ToRECT(part.source));
}
