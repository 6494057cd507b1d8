#pragma once

#include <windows.h>

#include "catalogue/fit_rect.h"
#include "view/marking/mouse_tracker.h"
#include "view/picture/picture_holder.h"

// Shows the picture around the cursor at one to four times its pixel size over the picture's area,
// more with Ctrl and with Shift held. Either button ends it; the picture's marks stay as they were.
// The magnified view is drawn without the turn, the selection frame and the crosses.
class MagnifierTracker : public MouseTracker {
public:
    // area: the unrotated rectangle the picture was painted into; picture: the dialog's, not owned,
    // given its full size before when it has one.
    MagnifierTracker(const Rect& area, PictureHolder& picture);

    int OnLButtonDown(UINT keys, int x, int y, HWND dialog) override;
    int OnRButtonDown(UINT keys, int x, int y, HWND dialog) override;
    void OnMouseMove(UINT keys, int x, int y, HWND dialog) override;

private:
    Rect area;
    PictureHolder& picture;
};
