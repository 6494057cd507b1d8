#pragma once

#include <windows.h>

#include <string>

#include "catalogue/fit_rect.h"

// The part of a box that a text of the view is painted in, inset from the box's edge so that it stays
// off the frame's line. While it lives, drawing is clipped to that part with the text's font selected;
// when it ends, the device context is as it was. Where the text is empty or the inset part has no room,
// it changes nothing and Shown() is false.
class TextBoxPaint {
public:
    TextBoxPaint(HDC dc, const Rect& box, int inset, const std::string& text, HFONT font);
    ~TextBoxPaint();
    TextBoxPaint(const TextBoxPaint&) = delete;
    TextBoxPaint& operator=(const TextBoxPaint&) = delete;

    bool Shown() const { return shown; }
    const RECT& Inside() const { return inside; }

private:
    HDC dc;
    RECT inside;
    bool shown = false;
    int saved = 0;
};
