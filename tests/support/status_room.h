#pragma once

#include <windows.h>

#include "res/resource.h"
#include "tests/support/window_geometry.h"

// The room the main window's status texts got for their longest counts: how far they widened, and
// the navigation row moved with them; and how far the window widened to keep the row as far from the
// finish button as it stands from the texts: not at all, or as far as the row moved.
struct StatusRoom {
    int shift;
    int widening;
};

// A rectangle of the main window's template, converted as the dialog manager converts a control:
// position and size each on its own, the right edge the converted left plus the converted width.
inline RECT DialogUnits(HWND dialog, int x, int y, int width, int height) {
    RECT converted{x, y, width, height};
    MapDialogRect(dialog, &converted);
    return {converted.left, converted.top, converted.left + converted.right, converted.top + converted.bottom};
}

inline StatusRoom RoomOfStatusTexts(HWND mainWindow) {
    const RECT texts = DialogUnits(mainWindow, 18, 276, 28, 10);
    const RECT firstButton = DialogUnits(mainWindow, 55, 272, 22, 15);
    const RECT checkBox = DialogUnits(mainWindow, 174, 274, 71, 12);
    const RECT finish = DialogUnits(mainWindow, 262, 271, 50, 15);
    const RECT shown = RectInClient(mainWindow, GetDlgItem(mainWindow, IDC_POSITION));
    const int shift = (shown.right - shown.left) - (texts.right - texts.left);
    const bool crowded = checkBox.right + shift + (firstButton.left - texts.right) > finish.left;
    return {shift, crowded ? shift : 0};
}
