#include "view/marking/pupil_tracker.h"

#include <vector>

#include "view/marking/tracker_geometry.h"
#include "view/marking/zoomed_pixels.h"
#include "view/picture/gdi_objects.h"
#include "view/picture/image_geometry.h"
#include "view/picture/picture_layout.h"
#include "view/picture/picture_view.h"

namespace {

void DrawSegment(HDC dc, const LineSegment& line) {
    MoveToEx(dc, line.x1, line.y1, nullptr);
    LineTo(dc, line.x2, line.y2);
}

// Drawing the same lines a second time takes them away again.
void DrawGuideLines(HDC dc, const Rect& area, POINT at) {
    OwnedObject pen(CreatePen(PS_SOLID, 2, RGB(255, 0, 0)));
    SelectedObject selected(dc, pen.Get());
    const int previousMode = SetROP2(dc, R2_XORPEN);
    const GuideLines lines = GuideLinesThrough(area, at.x, at.y);
    DrawSegment(dc, lines.vertical);
    DrawSegment(dc, lines.horizontal);
    SetROP2(dc, previousMode);
}

FittedPicture FittedOf(const PictureHolder& picture, const Rect& drawRect, int rotation) {
    FittedPicture fitted;
    fitted.drawRect = drawRect;
    fitted.rotation = rotation;
    PicturePixels pixels;
    if (picture.FinestPixels(pixels)) {
        fitted.width = pixels.fullWidth;
        fitted.height = pixels.fullHeight;
    }
    return fitted;
}

// The zoomed view's pixels, drawn one to one into its place.
void DrawZoomedPixels(HDC dc, const MarkingZoom& zoom, const PicturePixels& pixels) {
    const Rect& view = zoom.View();
    const int width = view.right - view.left;
    const int height = view.bottom - view.top;
    std::vector<std::uint32_t> shown(static_cast<size_t>(width) * height);
    DrawZoomedView(zoom, pixels, shown.data());
    const BITMAPINFO info = TopDownPixelsInfo(width, height);
    StretchDIBits(dc, view.left, view.top, width, height, 0, 0, width, height, shown.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
}

} // namespace

PupilTracker::PupilTracker(const Rect& shownArea, const Rect& drawRect, int rotation, PictureHolder& shownPicture,
                           const NoticePlace& noticePlace)
    : area(shownArea), picture(shownPicture), notice(noticePlace) {
    Follow(drawRect, rotation);
}

void PupilTracker::Follow(const Rect& drawRect, int rotation) {
    const FittedPicture fitted = FittedOf(picture, drawRect, rotation);
    if (fitted == zoom.Fitted() && zoomedGeneration == picture.Generation())
        return;
    zoom = MarkingZoom(fitted);
    zoomedGeneration = picture.Generation();
}

void PupilTracker::RemoveGuideLines(HDC dc) {
    if (!guideDrawn)
        return;
    DrawGuideLines(dc, area, guide);
    guideDrawn = false;
}

void PupilTracker::DrawGuideLinesAt(HDC dc, POINT at) {
    guide = at;
    DrawGuideLines(dc, area, guide);
    guideDrawn = true;
}

void PupilTracker::OnMouseMove(UINT, int x, int y, HWND dialog) {
    if (!ContainsPoint(area, x, y))
        return;
    ClientDc dc(dialog);
    RemoveGuideLines(dc.Get());
    DrawGuideLinesAt(dc.Get(), {x, y});
}

bool PupilTracker::SearchesAt(UINT keys, int x, int y) const {
    return snapping && (keys & MK_SHIFT) == 0 && ContainsPoint(area, x, y) && (placed.count < 2 || proposals.Shown());
}

void PupilTracker::ShowLooking(HWND dialog) {
    proposals.Look();
    lookTurns = zoom.QuarterTurns();
    lookCursor.emplace();
    // The paint the marking's start asked for, so that the last marking's outlines are gone during the
    // wait; the notice goes on top in case nothing was to be painted.
    UpdateWindow(dialog);
    ClientDc dc(dialog);
    PaintMarkNotice(dc.Get(), notice.box, NoticeText(), notice.font);
}

void PupilTracker::TakeLook(const EyePairLookAnswer& answer, HWND dialog) {
    if (!proposals.Take(answer.look, answer.pair, answer.pixels))
        return;
    lookCursor.reset();
    if (proposals.Shown())
        placed = proposals.Marks();
    Redraw(dialog);
}

void PupilTracker::EndLook() {
    proposals.Drop();
    lookCursor.reset();
}

void PupilTracker::DropLook(HWND dialog) {
    if (proposals.State() != ProposalState::Looking)
        return;
    EndLook();
    Redraw(dialog);
}

void PupilTracker::Shows(int rotation) {
    // The refresh that turned the picture repaints it, notice and all.
    if (proposals.State() == ProposalState::Looking &&
        (IsQuarterTurn(rotation) ? ::QuarterTurns(rotation) : 0) != lookTurns)
        EndLook();
}

bool PupilTracker::Accept(HWND dialog) {
    if (!proposals.Shown())
        return false;
    OnRButtonDown(0, 0, 0, dialog);
    return true;
}

void PupilTracker::ForgetProposals() {
    if (proposals.Shown())
        placed = PlacedMarks();
    proposals = PupilProposals();
    lookCursor.reset();
}

std::string PupilTracker::NoticeText() const {
    // The look's line stays until the first click places a mark of its own.
    if (proposals.Shown() || (proposals.State() != ProposalState::NotLooked && placed.count == 0))
        return proposals.NoticeText();
    return MarkNoticeText(placed);
}

int PupilTracker::OnLButtonDown(UINT keys, int x, int y, HWND dialog) {
    if (!ContainsPoint(area, x, y))
        return OnRButtonDown(keys, x, y, dialog);
    // Placed through the view the click was made in, at the precision it shows.
    double click[2];
    zoom.ClientToImage(x, y, click);
    // A click before the look's answer is the first of two, as without proposals.
    EndLook();
    if (proposals.Shown()) {
        const int index = proposals.Nearer(click);
        PlacedMark mark = PupilSnap::ByHand(click);
        PicturePixels pixels;
        // The eye kept tells the snap what iris to expect, as a first click's eye tells the second's.
        if (SearchesAt(keys, x, y) && picture.FinestPixels(pixels))
            mark = PupilSnap(proposals.OtherIrisRadius(index)).Search(click, pixels, zoom.QuarterTurns());
        proposals.Correct(index, mark);
        placed = proposals.Marks();
        Redraw(dialog);
        return TrackingContinues;
    }
    // Both points are placed already; the dialog ends a tracker once it said so.
    if (placed.count == 2)
        return TrackingPointsPlaced;
    PlacedMark mark = PupilSnap::ByHand(click);
    PicturePixels pixels;
    if (SearchesAt(keys, x, y) && picture.FinestPixels(pixels))
        mark = snap.Search(click, pixels, zoom.QuarterTurns());
    placed.marks[placed.count++] = mark;
    {
        ClientDc dc(dialog);
        RemoveGuideLines(dc.Get());
        // A mark left where clicked shows its cross exactly there, as it always did.
        const bool moved = mark.placement == MarkPlacement::Pupil || mark.placement == MarkPlacement::Iris;
        DrawMark(dc.Get(), mark, moved ? zoom.ImageToClient(mark.point) : PixelPoint{x, y});
        PaintMarkNotice(dc.Get(), notice.box, NoticeText(), notice.font);
    }
    if (placed.count < 2)
        return TrackingContinues;
    OnRButtonDown(keys, x, y, dialog);
    return TrackingPointsPlaced;
}

int PupilTracker::OnRButtonDown(UINT, int, int, HWND dialog) {
    {
        ClientDc dc(dialog);
        RemoveGuideLines(dc.Get());
    }
    ReleaseCapture();
    return TrackingCancelled;
}

void PupilTracker::OnMouseWheel(UINT, int delta, int x, int y, HWND dialog) {
    wheelRest += delta;
    const int notches = wheelRest / WHEEL_DELTA;
    wheelRest -= notches * WHEEL_DELTA;
    if (notches == 0 || !zoom.Turn(notches, x, y))
        return;
    {
        ClientDc dc(dialog);
        RemoveGuideLines(dc.Get());
        if (!zoom.IsFitted())
            DrawView(dc.Get());
    }
    // The fitted view is the dialog's own paint, over which OnPaint draws the placed pupil.
    if (zoom.IsFitted()) {
        const Rect& view = zoom.View();
        const RECT repainted{view.left, view.top, view.right, view.bottom};
        InvalidateRect(dialog, &repainted, FALSE);
        UpdateWindow(dialog);
    }
    if (ContainsPoint(area, x, y)) {
        ClientDc dc(dialog);
        DrawGuideLinesAt(dc.Get(), {x, y});
    }
}

void PupilTracker::OnPaint(HDC dc, const Rect& drawRect, int rotation) {
    Follow(drawRect, rotation);
    DrawView(dc);
    // The paint took the guide lines away where it painted, and left them where it did not: drawn
    // again on the paint's own device context, they stand whole again.
    if (guideDrawn)
        DrawGuideLines(dc, area, guide);
}

void PupilTracker::DrawView(HDC dc) {
    const int saved = SaveDC(dc);
    PicturePixels pixels;
    if (!zoom.IsFitted() && picture.FinestPixels(pixels)) {
        DrawZoomedPixels(dc, zoom, pixels);
        // The first point's cross shows only where the zoomed view does.
        const Rect& view = zoom.View();
        IntersectClipRect(dc, view.left, view.top, view.right, view.bottom);
    }
    // Both marks are drawn here only while proposed: two placed by clicks end the marking.
    for (int i = 0; i < placed.count && (placed.count == 1 || proposals.Shown()); ++i)
        DrawMark(dc, placed.marks[i], zoom.ImageToClient(placed.marks[i].point));
    RestoreDC(dc, saved);
    PaintMarkNotice(dc, notice.box, NoticeText(), notice.font);
}

void PupilTracker::Redraw(HWND dialog) {
    // The guide lines come back with the next move of the mouse. A zoomed view is the tracker's own
    // drawing; the fitted view is the dialog's paint, over which OnPaint draws the marks and the notice.
    {
        ClientDc dc(dialog);
        RemoveGuideLines(dc.Get());
        if (!zoom.IsFitted()) {
            DrawView(dc.Get());
            return;
        }
    }
    // The notice's ground may reach beyond the picture.
    const RECT repainted{notice.box.left, notice.box.top, notice.box.right, notice.box.bottom};
    InvalidateRect(dialog, &repainted, TRUE);
    UpdateWindow(dialog);
}

void PupilTracker::DrawMark(HDC dc, const PlacedMark& mark, PixelPoint at) const {
    DrawPupilCross(dc, at.x, at.y);
    if (mark.radius > 0.0)
        DrawFoundCircle(dc, at.x, at.y, mark.radius * zoom.Scale());
}
