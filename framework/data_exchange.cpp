#include "framework/data_exchange.h"

#include "framework/list_box.h"
#include "platform/window_text.h"

namespace framework {

namespace {
bool IsRadioButton(HWND control) {
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        return true;
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
} // namespace

void DataExchange::Text(int id, std::string& value) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    if (saving)
        value = platform::ReadWindowText(control);
    else
        platform::WriteWindowText(control, value);
}

void DataExchange::Check(int id, int& value) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    if (saving)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DataExchange::Radio(int firstId, int& index) {
    HWND control = GetDlgItem(dialog, firstId);
    if (!control)
        return;
    if (saving)
        index = -1;
    // The group runs from its first button up to the next control that opens a group of its own.
    int position = 0;
    do {
        if (IsRadioButton(control)) {
            if (saving) {
                if (SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    index = position;
            } else {
                SendMessageW(control, BM_SETCHECK, position == index ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++position;
        }
        control = GetWindow(control, GW_HWNDNEXT);
    } while (control && !(GetWindowLongPtrW(control, GWL_STYLE) & WS_GROUP));
}

void DataExchange::Control(int id, ListBox& box) { box.Attach(GetDlgItem(dialog, id)); }

} // namespace framework
