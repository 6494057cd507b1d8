#pragma once

#include <windows.h>

#include "catalogue/fit_rect.h"
#include "view/mouse_tracker.h"

// Places the two pupils with two left clicks inside the picture as shown, drawing cross-hair guide
// lines that follow the cursor. A click outside the picture ends the marking as cancelled, a right
// click ends it without touching the picture's marks. Drawing goes straight to the dialog's window.
class PupilTracker : public MouseTracker {
public:
    // area: the picture as shown, rotation included, in client pixels.
    explicit PupilTracker(const Rect& area);

    int OnLButtonDown(UINT keys, int x, int y, HWND dialog) override;
    int OnRButtonDown(UINT keys, int x, int y, HWND dialog) override;
    void OnMouseMove(UINT keys, int x, int y, HWND dialog) override;

    // The clicked places in client pixels, in the order of the clicks; valid once both are placed.
    const POINT& FirstPoint() const { return points[0]; }
    const POINT& SecondPoint() const { return points[1]; }

private:
    void RemoveGuideLines(HDC dc);

    int count = 0;
    Rect area;
    // The guide lines are drawn with exclusive-or and taken away by drawing them again, so where they
    // stand must be known exactly; a flag rather than a position of (0, 0) marks that none are drawn,
    // since an area that touches the window's edge has guide lines at 0.
    bool guideDrawn = false;
    POINT guide{};
    POINT points[2]{};
};
