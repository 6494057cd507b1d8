#include "platform/text.h"

#include <windows.h>

namespace platform {

namespace {
constexpr UINT CodePageJapanese = 932;
}

std::wstring Widen(std::string_view cp932) {
    if (cp932.empty())
        return {};
    const int length = static_cast<int>(cp932.size());
    const int needed = MultiByteToWideChar(CodePageJapanese, 0, cp932.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(CodePageJapanese, 0, cp932.data(), length, wide.data(), needed);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty())
        return {};
    const int length = static_cast<int>(utf16.size());
    const int needed =
        WideCharToMultiByte(CodePageJapanese, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string narrow(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CodePageJapanese, 0, utf16.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

} // namespace platform
