#pragma once

#include <windows.h>

#include <string>

#include "catalogue/fit_rect.h"

// Where the line of text about the placed marks goes.
struct NoticePlace {
    Rect box;
    HFONT font = nullptr;
};

// Paints the line of text about the placed marks (lines separated by "\n") in font, on a ground of its
// own in the lower left corner of box, the picture's frame or the whole client area, so that it reads
// over any picture; nothing when text is empty.
void PaintMarkNotice(HDC dc, const Rect& box, const std::string& text, HFONT font);
