/*
 * Brackets the clip and font changes between SaveDC and RestoreDC, so that one restore undoes
 * both.
 */
#include "view/picture/text_box_paint.h"

TextBoxPaint::TextBoxPaint(HDC into, const Rect& box, int inset, const std::string& text, HFONT font)
    : dc(into), inside{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset} {
    // A box 10 wide with an inset of 5 has no room: left equals right.
    if (text.empty() || inside.right <= inside.left || inside.bottom <= inside.top)
        return;
    shown = true;
    saved = SaveDC(dc);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    if (font)
        SelectObject(dc, font);
}

TextBoxPaint::~TextBoxPaint() {
    if (shown)
        RestoreDC(dc, saved);
}
