#include "layout/resizable_dialog.h"

#include <windowsx.h>

#include <cwctype>
#include <string>

#include "framework/paint_context.h"

namespace {
std::wstring UpperClassName(HWND window) {
    wchar_t name[261] = {};
    GetClassNameW(window, name, 261);
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// Anchor arithmetic is in ints with divisions truncating toward zero, so that a pass lands every
// control on the same pixel whatever the earlier passes did.
int AnchorPosition(int percent, int extent) { return percent * extent / 100; }
} // namespace

ResizableDialog::ResizableDialog(int dialogTemplateId, HWND parentWindow)
    : framework::Dialog(dialogTemplateId, parentWindow) {
    gripSize.cx = GetSystemMetrics(SM_CXVSCROLL);
    gripSize.cy = GetSystemMetrics(SM_CYHSCROLL);
}

bool ResizableDialog::OnInitDialog() {
    framework::Dialog::OnInitDialog();
    UpdateGripRect();
    RECT outer{};
    GetWindowRect(Window(), &outer);
    minTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
    initialized = 1;
    return true;
}

bool ResizableDialog::IsOwnChild(HWND control) const {
    return control && Window() && IsWindow(control) && GetParent(control) == Window();
}

RECT ResizableDialog::ControlRect(HWND control) const {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, Window(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool ResizableDialog::AttachAnchors(int controlId, Anchor topLeft, Anchor bottomRight) {
    // Template ids are 16 bits wide: the label id -1 is stored as 0xFFFF, and the lookup must ask for
    // that, or the system finds no window.
    return AttachAnchors(Item(controlId & 0xFFFF), topLeft, bottomRight);
}

bool ResizableDialog::AttachAnchors(HWND control, Anchor topLeft, Anchor bottomRight) {
    // A pass moves all controls in one batch, which takes only windows of one parent.
    if (!IsOwnChild(control))
        return false;
    const std::wstring className = UpperClassName(control);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    // Buttons drawn by the system with a frame of their own (anything but a plain push button) would
    // paint over siblings they overlap while moving. Only the lowest three bits of the button kind are
    // asked, so the user button (8) counts as plain too.
    constexpr LONG_PTR ButtonKindLowBits = 0x7;
    if (className == L"BUTTON" && (style & ButtonKindLowBits) != 0)
        SetWindowLongPtrW(control, GWL_STYLE, style | WS_CLIPSIBLINGS);

    AnchoredControl record{};
    record.window = control;
    record.tracksHorizontalScroll = className == L"LISTBOX" ? 1 : 0;
    record.repaintAfterLayout =
        className == L"STATIC" && ((style & SS_TYPEMASK) <= SS_RIGHT || (style & SS_CENTERIMAGE)) ? 1 : 0;

    RECT client{};
    GetClientRect(Window(), &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const RECT rect = ControlRect(control);
    if (bottomRight == AnchorNone)
        bottomRight = topLeft;

    record.topLeftAnchor = topLeft;
    record.topLeftOffset = {rect.left - AnchorPosition(topLeft.x, width),
                            rect.top - AnchorPosition(topLeft.y, height)};
    record.bottomRightAnchor = bottomRight;
    record.bottomRightOffset = {rect.right - AnchorPosition(bottomRight.x, width),
                                rect.bottom - AnchorPosition(bottomRight.y, height)};
    anchored.push_back(record);
    return true;
}

void ResizableDialog::RelayoutControls() {
    InvalidateRect(Window(), &gripRect, TRUE);
    UpdateGripRect();
    InvalidateRect(Window(), &gripRect, TRUE);

    RECT client{};
    GetClientRect(Window(), &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    HDWP batch = BeginDeferWindowPos(static_cast<int>(anchored.size()));
    for (AnchoredControl& record : anchored) {
        // A control destroyed since its registration would make the batch fail for all others.
        if (!IsOwnChild(record.window))
            continue;
        const RECT current = ControlRect(record.window);
        RECT next{};
        next.left = AnchorPosition(record.topLeftAnchor.x, width) + record.topLeftOffset.x;
        next.top = AnchorPosition(record.topLeftAnchor.y, height) + record.topLeftOffset.y;
        next.right = AnchorPosition(record.bottomRightAnchor.x, width) + record.bottomRightOffset.x;
        next.bottom = AnchorPosition(record.bottomRightAnchor.y, height) + record.bottomRightOffset.y;
        if (EqualRect(&next, &current))
            continue;

        const int newWidth = next.right - next.left;
        const int newHeight = next.bottom - next.top;
        const int oldWidth = current.right - current.left;
        const int oldHeight = current.bottom - current.top;
        if (record.tracksHorizontalScroll) {
            // A list box scrolled sideways near its limit shows stale columns when it widens.
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            GetScrollInfo(record.window, SB_HORZ, &info);
            const int page = static_cast<int>(info.nPage);
            const int limit = info.nMax - (page > 0 ? page - 1 : 0);
            record.repaintAfterLayout = limit > 0 && info.nPos > limit - (newWidth - oldWidth) ? 1 : 0;
        }

        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        if (next.left == current.left && next.top == current.top)
            flags |= SWP_NOMOVE;
        if (newWidth == oldWidth && newHeight == oldHeight)
            flags |= SWP_NOSIZE;
        if (batch)
            batch = DeferWindowPos(batch, record.window, nullptr, next.left, next.top, newWidth, newHeight, flags);
    }
    if (batch)
        EndDeferWindowPos(batch);

    for (const AnchoredControl& record : anchored) {
        if (!record.repaintAfterLayout || !IsOwnChild(record.window))
            continue;
        InvalidateRect(record.window, nullptr, TRUE);
        UpdateWindow(record.window);
    }
}

void ResizableDialog::WidenBy(int extra) {
    minTrackSize.cx += extra;
    RECT outer{};
    GetWindowRect(Window(), &outer);
    SetWindowPos(Window(), nullptr, 0, 0, outer.right - outer.left + extra, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ResizableDialog::UpdateGripRect() {
    GetClientRect(Window(), &gripRect);
    gripRect.left = gripRect.right - gripSize.cx;
    gripRect.top = gripRect.bottom - gripSize.cy;
}

void ResizableDialog::SetGripVisible(BOOL visible) {
    const int wanted = visible ? 1 : 0;
    if (wanted == gripVisible)
        return;
    gripVisible = wanted;
    InvalidateRect(Window(), &gripRect, TRUE);
}

bool ResizableDialog::OnMessage(framework::WindowMessage& message) {
    switch (message.id) {
    case WM_NCHITTEST:
        message.result = OnNcHitTest(message);
        return true;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(message.lParam));
        return true;
    case WM_SIZE:
        OnSize(message);
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    default:
        return framework::Dialog::OnMessage(message);
    }
}

LRESULT ResizableDialog::OnNcHitTest(const framework::WindowMessage& message) {
    POINT point{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
    ScreenToClient(Window(), &point);
    // A maximized window has no grip drawn and cannot be sized; a sizing border there would let a
    // drag from the corner pull the window out of its maximized state.
    if (gripVisible == 1 && !IsZoomed(Window()) && PtInRect(&gripRect, point) && point.x >= 0 && point.y >= 0)
        return HTBOTTOMRIGHT;
    return DefaultProcessing(message);
}

void ResizableDialog::OnGetMinMaxInfo(MINMAXINFO& info) {
    if (initialized == 0)
        return;
    info.ptMinTrackSize.x = minTrackSize.cx;
    info.ptMinTrackSize.y = minTrackSize.cy;
}

void ResizableDialog::OnSize(const framework::WindowMessage& message) {
    DefaultProcessing(message);
    if (message.wParam == SIZE_MAXSHOW || message.wParam == SIZE_MAXHIDE)
        return;
    if (initialized == 1)
        RelayoutControls();
}

void ResizableDialog::OnDestroy() {
    anchored.clear();
    anchored.shrink_to_fit();
}

void ResizableDialog::OnPaint() {
    framework::PaintContext paint(Window());
    PaintGrip(paint.Dc());
}

void ResizableDialog::PaintGrip(HDC dc) {
    if (gripVisible == 1 && !IsZoomed(Window()))
        DrawFrameControl(dc, &gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}
