#pragma once

#include "catalogue/fit_rect.h"

// The arithmetic of the mouse trackers, in client pixels and in the picture's HIMETRIC units (0.01 mm,
// y growing upwards from the picture's bottom edge).

struct LineSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The cross-hair through (x, y), each line spanning the whole area.
struct GuideLines {
    LineSegment vertical;
    LineSegment horizontal;
};
GuideLines GuideLinesThrough(const Rect& area, int x, int y);

// 1 plus 1 with Ctrl plus 2 with Shift: 1 to 4 screen pixels per picture pixel.
int MagnifierZoom(bool control, bool shift);

// What the magnifier draws: the part source of the picture (HIMETRIC; top is the upper edge, so
// top > bottom) stretched over dest, the picture's area in client pixels.
struct MagnifiedPart {
    Rect dest;
    Rect source;
};

// The part around the cursor (x, y) for a picture of hmWidth x hmHeight HIMETRIC units that shows
// pxWidth x pxHeight pixels, shown in area at the given zoom. The part is moved inside the picture
// where the cursor is near an edge. false when the picture or the area has no size.
bool MagnifiedPartAt(const Rect& area, int hmWidth, int hmHeight, int pxWidth, int pxHeight, int zoom, int x, int y,
                     MagnifiedPart& part);
