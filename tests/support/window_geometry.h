#pragma once

#include <windows.h>

#include <gtest/gtest.h>

// Geometry of real windows as the window tests look at it.

inline RECT RectInClient(HWND dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline SIZE ClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

inline void ResizeBy(HWND window, int dx, int dy) {
    RECT outer{};
    GetWindowRect(window, &outer);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + dx, outer.bottom - outer.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

inline ::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
    if (EqualRect(&actual, &expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rect (" << actual.left << "," << actual.top << ")-(" << actual.right << "," << actual.bottom
           << "), expected (" << expected.left << "," << expected.top << ")-(" << expected.right << ","
           << expected.bottom << ")";
}

// How an edge follows the client area: not at all, by the whole change, or by half of it (each half
// truncated, as the layout computes it).
enum Shift { Stays, Full, Half };

inline int Moved(Shift shift, int before, int after) {
    switch (shift) {
    case Full:
        return after - before;
    case Half:
        return after / 2 - before / 2;
    default:
        return 0;
    }
}

inline LRESULT HitTest(HWND window, POINT clientPoint) {
    ClientToScreen(window, &clientPoint);
    return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(clientPoint.x, clientPoint.y));
}
