#pragma once

#include <windows.h>

#include "catalogue/fit_rect.h"

// The benchmarks' windows: each of a class of its own, opening at 800x600 where the system places it.

// Registers the class and creates the window, hidden, for the caller to show; owner reaches the
// procedure through BenchWindowOwner. Null where the system refuses it.
inline HWND CreateBenchWindow(const wchar_t* className, const wchar_t* title, WNDPROC procedure, void* owner) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowW(className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 800, 600, nullptr,
                         nullptr, windowClass.hInstance, owner);
}

// The owner handed to CreateBenchWindow, kept from the window's first message on, for its procedure.
template <typename Owner> Owner* BenchWindowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A maximized benchmark window, destroyed with its owner.
class MaximizedBenchWindow {
public:
    MaximizedBenchWindow() = default;
    ~MaximizedBenchWindow() {
        if (window)
            DestroyWindow(window);
    }
    MaximizedBenchWindow(const MaximizedBenchWindow&) = delete;
    MaximizedBenchWindow& operator=(const MaximizedBenchWindow&) = delete;

    // Showing the window sizes and paints it at once: owner must be ready for its procedure by then.
    void Open(const wchar_t* className, const wchar_t* title, WNDPROC procedure, void* owner) {
        window = CreateBenchWindow(className, title, procedure, owner);
        ShowWindow(window, SW_MAXIMIZE);
        UpdateWindow(window);
    }
    HWND Handle() const { return window; }
    Rect ClientBox() const {
        RECT client{};
        GetClientRect(window, &client);
        return {client.left, client.top, client.right, client.bottom};
    }

private:
    HWND window = nullptr;
};
