#include "platform/window_text.h"

#include "platform/text.h"

namespace platform {

void WriteWindowText(HWND window, const std::string& text) { SetWindowTextW(window, Widen(text).c_str()); }

std::string ReadWindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return Narrow(buffer);
}

int DrawTextInBox(HDC dc, RECT& box, const std::string& text, UINT format) {
    std::wstring wide = Widen(text);
    return DrawTextW(dc, wide.data(), static_cast<int>(wide.size()), &box, format);
}

} // namespace platform
