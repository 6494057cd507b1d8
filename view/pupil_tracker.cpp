/*
 * Follows the mouse over the picture area with a pair of XOR-drawn guide lines and collects two
 * clicked points. guide and guideDrawn remember the lines on the screen, because they are erased
 * by drawing them again at exactly the same place. The second point and a cancel both go through
 * OnRButtonDown, which removes the lines and releases the mouse capture.
 */
#include "view/pupil_tracker.h"

#include "view/gdi_objects.h"
#include "view/image_geometry.h"
#include "view/picture_view.h"
#include "view/tracker_geometry.h"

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

} // namespace

PupilTracker::PupilTracker(const Rect& shownArea) : area(shownArea) {}

void PupilTracker::RemoveGuideLines(HDC dc) {
    if (!guideDrawn)
        return;
    DrawGuideLines(dc, area, guide);
    guideDrawn = false;
}

void PupilTracker::OnMouseMove(UINT, int x, int y, HWND dialog) {
    // Outside the area the lines stay where they were last drawn.
    if (!ContainsPoint(area, x, y))
        return;
    ClientDc dc(dialog);
    RemoveGuideLines(dc.Get());
    guide = {x, y};
    DrawGuideLines(dc.Get(), area, guide);
    guideDrawn = true;
}

int PupilTracker::OnLButtonDown(UINT keys, int x, int y, HWND dialog) {
    // A click outside the area cancels, even when one point is placed.
    if (!ContainsPoint(area, x, y))
        return OnRButtonDown(keys, x, y, dialog);
    // Both points are placed already; the dialog ends a tracker once it said so.
    if (count == 2)
        return TrackingPointsPlaced;
    points[count++] = {x, y};
    {
        ClientDc dc(dialog);
        // The lines go first: XORing them away after the cross is drawn would alter its pixels
        // where they meet.
        RemoveGuideLines(dc.Get());
        DrawPupilCross(dc.Get(), x, y);
    }
    if (count < 2)
        return TrackingContinues;
    // Called for its clean-up only; its TrackingCancelled is dropped.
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
