#pragma once

// A rectangle in pixels; right and bottom lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The largest box of the proportion aspectX : aspectY inside source, centred in it. The source must
// not be empty and neither proportion may be 0.
Rect FitRectToAspect(const Rect& source, int aspectX, int aspectY);
