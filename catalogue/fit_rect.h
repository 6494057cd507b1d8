#pragma once

// A rectangle in pixels; right and bottom lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The largest box of the proportion aspectX : aspectY inside source, centred in it. An empty source
// gives an empty box; a proportion of 0 or less an empty box at the centre.
Rect FitRectToAspect(const Rect& source, int aspectX, int aspectY);
