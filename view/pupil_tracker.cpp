#include "view/pupil_tracker.h"

#include "view/tracker_geometry.h"

namespace {

// A device context of the dialog's client area whose state (pen, raster operation) comes back as it
// was when the drawing is done.
class ClientDrawing {
public:
    explicit ClientDrawing(HWND drawnWindow) : window(drawnWindow), dc(GetDC(drawnWindow)), saved(SaveDC(dc)) {}
    ~ClientDrawing() {
        RestoreDC(dc, saved);
        ReleaseDC(window, dc);
    }
    ClientDrawing(const ClientDrawing&) = delete;
    ClientDrawing& operator=(const ClientDrawing&) = delete;

    HDC Dc() const { return dc; }

private:
    HWND window;
    HDC dc;
    int saved;
};

// A pen selected into a device context for the object's life.
class SelectedPen {
public:
    SelectedPen(HDC drawnDc, int width, COLORREF colour)
        : dc(drawnDc), pen(CreatePen(PS_SOLID, width, colour)), previous(SelectObject(dc, pen)) {}
    ~SelectedPen() {
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    HDC dc;
    HPEN pen;
    HGDIOBJ previous;
};

void DrawSegment(HDC dc, const LineSegment& line) {
    MoveToEx(dc, line.x1, line.y1, nullptr);
    LineTo(dc, line.x2, line.y2);
}

// Drawing the same lines a second time takes them away again.
void DrawGuideLines(HDC dc, const Rect& area, POINT at) {
    SelectedPen pen(dc, 2, RGB(255, 0, 0));
    const int previousMode = SetROP2(dc, R2_XORPEN);
    const GuideLines lines = GuideLinesThrough(area, at.x, at.y);
    DrawSegment(dc, lines.vertical);
    DrawSegment(dc, lines.horizontal);
    SetROP2(dc, previousMode);
}

// The same cross the painting draws on a marked picture.
void DrawPointCross(HDC dc, POINT at) {
    SelectedPen pen(dc, 0, RGB(0, 255, 0));
    const int previousMode = SetROP2(dc, R2_COPYPEN);
    DrawSegment(dc, {at.x, at.y - 5, at.x, at.y + 6});
    DrawSegment(dc, {at.x - 5, at.y, at.x + 6, at.y});
    SetROP2(dc, previousMode);
}

} // namespace

PupilTracker::PupilTracker(const RECT& shownArea) : area{shownArea.left, shownArea.top, shownArea.right, shownArea.bottom} {}

void PupilTracker::RemoveGuideLines(HDC dc) {
    if (!guideDrawn)
        return;
    DrawGuideLines(dc, area, guide);
    guideDrawn = false;
}

void PupilTracker::OnMouseMove(UINT, int x, int y, HWND dialog) {
    if (!IsInsideArea(area, x, y))
        return;
    ClientDrawing drawing(dialog);
    RemoveGuideLines(drawing.Dc());
    guide = {x, y};
    DrawGuideLines(drawing.Dc(), area, guide);
    guideDrawn = true;
}

int PupilTracker::OnLButtonDown(UINT keys, int x, int y, HWND dialog) {
    if (!IsInsideArea(area, x, y))
        return OnRButtonDown(keys, x, y, dialog);
    points[count++] = {x, y};
    {
        ClientDrawing drawing(dialog);
        RemoveGuideLines(drawing.Dc());
        DrawPointCross(drawing.Dc(), {x, y});
    }
    if (count < 2)
        return TrackingContinues;
    OnRButtonDown(keys, x, y, dialog);
    return TrackingPointsPlaced;
}

int PupilTracker::OnRButtonDown(UINT, int, int, HWND dialog) {
    ClientDrawing drawing(dialog);
    RemoveGuideLines(drawing.Dc());
    ReleaseCapture();
    return TrackingCancelled;
}
