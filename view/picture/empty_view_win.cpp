#include "view/picture/empty_view_paint.h"

#include "platform/window_text.h"
#include "view/picture/text_box_paint.h"

namespace {

// Keeps the text off the frame's black line.
constexpr int Margin = 8;

} // namespace

void PaintEmptyView(HDC dc, const Rect& box, const std::string& text, HFONT font) {
    const TextBoxPaint area(dc, box, Margin, text, font);
    if (!area.Shown())
        return;
    const RECT& inside = area.Inside();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const UINT format = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    RECT measured = inside;
    const int height = platform::DrawTextInBox(dc, measured, text, format | DT_CALCRECT);
    // A text taller than the box starts at its top, so that its first line, which names the case,
    // stays visible.
    RECT shown = inside;
    if (height < inside.bottom - inside.top)
        shown.top += (inside.bottom - inside.top - height) / 2;
    platform::DrawTextInBox(dc, shown, text, format);
}
