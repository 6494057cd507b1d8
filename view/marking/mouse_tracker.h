#pragma once

#include <windows.h>

#include "catalogue/fit_rect.h"

// A tool that has the mouse captured and is handed the dialog's mouse messages while it exists. Each
// handler takes the message's key flags, the cursor in client pixels and the dialog window.
class MouseTracker {
public:
    virtual ~MouseTracker() = default;

    // One of the Tracking results below.
    virtual int OnLButtonDown(UINT keys, int x, int y, HWND dialog) = 0;
    // Non-zero: tracking has ended.
    virtual int OnRButtonDown(UINT keys, int x, int y, HWND dialog) = 0;
    virtual void OnMouseMove(UINT keys, int x, int y, HWND dialog) = 0;
    // The wheel turned by delta with the cursor at (x, y); nothing unless the tracker uses it.
    virtual void OnMouseWheel(UINT, int, int, int, HWND) {}
    // A paint of the picture fitted into drawRect, turned by rotation, has just been drawn on dc; the
    // tracker draws what it shows over it.
    virtual void OnPaint(HDC, const Rect&, int) {}
};

// Tracking goes on.
inline constexpr int TrackingContinues = 0;
// Pupil marking ended by a click outside the picture: the picture's marks are cleared.
inline constexpr int TrackingCancelled = 1;
// Both pupils are placed.
inline constexpr int TrackingPointsPlaced = 2;
// Tracking ended with nothing to store or clear (the magnifier, either button).
inline constexpr int TrackingEnded = 3;
