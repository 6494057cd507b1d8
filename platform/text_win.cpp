#include "platform/text.h"

#include <windows.h>

namespace platform {

namespace {
constexpr UINT CodePageJapanese = 932;
// A UTF-16 code unit never takes more than a double-byte character.
constexpr size_t MaxBytesPerUnit = 2;

// Without best fit, a character that has no exact equivalent becomes the default character and
// usedDefault says so; with best fit it would silently become a look-alike.
std::string ToCodePage(std::wstring_view utf16, bool& exact) {
    exact = true;
    if (utf16.empty())
        return {};
    std::string narrow(utf16.size() * MaxBytesPerUnit, '\0');
    BOOL usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(CodePageJapanese, WC_NO_BEST_FIT_CHARS, utf16.data(), static_cast<int>(utf16.size()),
                            narrow.data(), static_cast<int>(narrow.size()), nullptr, &usedDefault);
    exact = written > 0 && !usedDefault;
    narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return narrow;
}

std::wstring FromCodePage(std::string_view cp932, DWORD flags) {
    if (cp932.empty())
        return {};
    // A byte never makes more than one UTF-16 code unit.
    std::wstring wide(cp932.size(), L'\0');
    const int written = MultiByteToWideChar(CodePageJapanese, flags, cp932.data(), static_cast<int>(cp932.size()),
                                            wide.data(), static_cast<int>(wide.size()));
    wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return wide;
}
} // namespace

bool NarrowExact(std::wstring_view utf16, std::string& cp932) {
    bool exact = false;
    std::string narrow = ToCodePage(utf16, exact);
    if (!exact)
        return false;
    cp932 = std::move(narrow);
    return true;
}

bool WidenExact(std::string_view cp932, std::wstring& utf16) {
    std::wstring wide = FromCodePage(cp932, MB_ERR_INVALID_CHARS);
    if (wide.empty() && !cp932.empty())
        return false;
    utf16 = std::move(wide);
    return true;
}

std::wstring Widen(std::string_view cp932) { return FromCodePage(cp932, 0); }

std::string Narrow(std::wstring_view utf16) {
    bool exact = false;
    return ToCodePage(utf16, exact);
}

} // namespace platform
