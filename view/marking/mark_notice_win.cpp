/*
 * Measures the text first, then sizes a filled rectangle to it, anchors that at the lower left of
 * the usable area and draws the text inside with the same format.
 */
#include "view/marking/mark_notice_paint.h"

#include "platform/window_text.h"
#include "view/picture/text_box_paint.h"

namespace {

// Keeps the ground off the frame's black line.
constexpr int Inset = 2;
// Room between the text and the edge of its ground.
constexpr int Padding = 3;

} // namespace

void PaintMarkNotice(HDC dc, const Rect& box, const std::string& text, HFONT font) {
    const TextBoxPaint area(dc, box, Inset, text, font);
    if (!area.Shown())
        return;
    const RECT& inside = area.Inside();
    const UINT format = DT_LEFT | DT_NOPREFIX;
    // Without DT_WORDBREAK the empty width wraps nothing; DT_CALCRECT makes right and bottom the
    // text's width and height.
    RECT measured{0, 0, 0, 0};
    platform::DrawTextInBox(dc, measured, text, format | DT_CALCRECT);
    // Padding counts on both sides: a text of 200 by 16 gets a ground of 206 by 22.
    const RECT ground{inside.left, inside.bottom - (measured.bottom + 2 * Padding),
                      inside.left + measured.right + 2 * Padding, inside.bottom};
    FillRect(dc, &ground, GetSysColorBrush(COLOR_INFOBK));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    RECT shown{ground.left + Padding, ground.top + Padding, ground.right - Padding, ground.bottom - Padding};
    platform::DrawTextInBox(dc, shown, text, format);
}
