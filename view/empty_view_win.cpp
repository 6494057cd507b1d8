#include "view/empty_view_paint.h"

#include "platform/window_text.h"

namespace {

// Keeps the text off the frame's black line.
constexpr int Margin = 8;

} // namespace

void PaintEmptyView(HDC dc, const Rect& box, const std::string& text, HFONT font) {
    const RECT inside{box.left + Margin, box.top + Margin, box.right - Margin, box.bottom - Margin};
    if (text.empty() || inside.right <= inside.left || inside.bottom <= inside.top)
        return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    if (font)
        SelectObject(dc, font);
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
    RestoreDC(dc, saved);
}
