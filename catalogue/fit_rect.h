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

// A rotation in degrees whose value modulo 360 is 90 or 270 stands the picture on its side.
bool TurnsSideways(int rotation);

// The rectangle, before it is turned, that a width x height picture turned by rotation degrees is
// fitted into inside box. A sideways picture is fitted into the box's central square, so that it keeps
// inside the box once turned; the square's side is the box's shorter side.
Rect FitTurnedPicture(const Rect& box, int width, int height, int rotation);
