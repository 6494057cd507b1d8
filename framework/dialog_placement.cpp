#include "framework/dialog_placement.h"

#include <cstring>

namespace framework {

namespace {

// The fields both template formats carry, wherever each keeps them.
struct TemplateHead {
    DWORD style = 0;
    short x = 0;
    short y = 0;
};

template <typename T> T ReadAt(const BYTE* bytes, DWORD size, DWORD offset) {
    T value{};
    if (offset <= size && sizeof(T) <= size - offset)
        std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

bool ReadTemplateHead(const BYTE* bytes, DWORD size, TemplateHead& head) {
    // An extended template begins with version 1 and the signature 0xFFFF, then help id, extended
    // style, style, item count, x and y; the plain one with style, extended style, item count, x, y.
    const bool extended = ReadAt<WORD>(bytes, size, 0) == 1 && ReadAt<WORD>(bytes, size, 2) == 0xFFFF;
    const DWORD styleAt = extended ? 12 : 0;
    const DWORD xAt = extended ? 18 : 10;
    if (size < xAt + 4)
        return false;
    head.style = ReadAt<DWORD>(bytes, size, styleAt);
    head.x = ReadAt<short>(bytes, size, xAt);
    head.y = ReadAt<short>(bytes, size, xAt + 2);
    return true;
}

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// The start of a span of length placed centred on [from, to), then pushed inside [low, high) where it
// fits; a span longer than the work area keeps its start (and so its caption) visible.
int CentredStart(int from, int to, int length, int low, int high) {
    int start = from + (to - from - length) / 2;
    if (start + length > high)
        start = high - length;
    if (start < low)
        start = low;
    return start;
}

} // namespace

bool TemplateGivesNoPosition(HINSTANCE instance, int templateId) {
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    const auto* bytes = static_cast<const BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return false;
    TemplateHead head;
    if (!ReadTemplateHead(bytes, SizeofResource(instance, resource), head))
        return false;
    if (head.style & (WS_CHILD | DS_ABSALIGN | DS_CENTER | DS_CENTERMOUSE))
        return false;
    return head.x == 0 && head.y == 0;
}

void CentreOverOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && (!IsWindowVisible(owner) || IsIconic(owner)))
        owner = nullptr;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& work = monitor.rcWork;
    RECT over = work;
    if (owner)
        GetWindowRect(owner, &over);
    RECT own{};
    GetWindowRect(dialog, &own);
    const int x = CentredStart(over.left, over.right, Width(own), work.left, work.right);
    const int y = CentredStart(over.top, over.bottom, Height(own), work.top, work.bottom);
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace framework
