#include "framework/list_box.h"

#include "platform/text.h"

namespace framework {

int ListBox::AddString(const std::string& text) {
    const std::wstring wide = platform::Widen(text);
    return static_cast<int>(SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

int ListBox::Count() const { return static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0)); }

std::string ListBox::Text(int index) const {
    const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR)
        return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(static_cast<size_t>(length));
    return platform::Narrow(buffer);
}

} // namespace framework
