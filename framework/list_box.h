#pragma once

#include <windows.h>

#include <string>

namespace framework {

// A list box control of a dialog, its rows in code page 932.
class ListBox {
public:
    void Attach(HWND control) { window = control; }
    HWND Window() const { return window; }

    int AddString(const std::string& text);
    int Count() const;
    std::string Text(int index) const;

private:
    HWND window = nullptr;
};

} // namespace framework
