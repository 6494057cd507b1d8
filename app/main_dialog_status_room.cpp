#include "app/main_dialog.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/window_text.h"
#include "res/resource.h"
#include "view/browsing/status_text.h"
#include "view/picture/gdi_objects.h"

namespace {
const int StatusTextIds[] = {IDC_POSITION, IDC_SELECTION};
const int NavigationRowIds[] = {IDC_FIRST, IDC_PREVIOUS, IDC_NEXT, IDC_LAST, IDC_SELECTED_ONLY};

int WidestText(HWND control, const std::vector<std::string>& texts) {
    ClientDc dc(control);
    SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const std::string& text : texts) {
        RECT box{};
        platform::DrawTextInBox(dc.Get(), box, text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        widest = std::max(widest, static_cast<int>(box.right - box.left));
    }
    return widest;
}

void PlaceControl(HWND control, const RECT& rect) {
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
} // namespace

int MainDialog::MakeRoomForStatusTexts() {
    // The template gives the texts room for a few hundred pictures only; a static text cuts off, or
    // wraps out of sight, what does not fit.
    const std::vector<std::string> longest = LongestStatusTexts();
    int shift = 0;
    int textsRight = 0;
    for (int id : StatusTextIds) {
        RECT rect = ControlRect(Item(id));
        textsRight = std::max(textsRight, static_cast<int>(rect.right));
        const int missing = WidestText(Item(id), longest) - (rect.right - rect.left);
        if (missing <= 0)
            continue;
        rect.right += missing;
        PlaceControl(Item(id), rect);
        shift = std::max(shift, missing);
    }
    if (shift == 0)
        return 0;

    int rowLeft = INT_MAX;
    int rowRight = 0;
    for (int id : NavigationRowIds) {
        RECT rect = ControlRect(Item(id));
        rowLeft = std::min(rowLeft, static_cast<int>(rect.left));
        OffsetRect(&rect, shift, 0);
        rowRight = std::max(rowRight, static_cast<int>(rect.right));
        PlaceControl(Item(id), rect);
    }
    // The row keeps from the finish button at least the spacing it keeps from the texts; when the
    // shift leaves less, the window widens by the shift and the row stands to the button as before.
    const int spacing = rowLeft - textsRight;
    return rowRight + spacing > ControlRect(Item(IDOK)).left ? shift : 0;
}
