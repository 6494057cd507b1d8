#pragma once

#include <windows.h>

#include "app/main_dialog.h"
#include "res/resource.h"

// Input to the main window as a user gives it, each followed by the repaint it causes, so that a test
// reads the screen as the user then sees it.

inline void ClickButton(MainDialog& dialog, int id) {
    SendMessageW(dialog.Item(id), BM_CLICK, 0, 0);
    UpdateWindow(dialog.Window());
}

// A key pressed while a button has the focus, as the window's message loop hands it over.
inline void PressKey(MainDialog& dialog, UINT key) {
    SetFocus(dialog.Item(IDC_NEXT));
    MSG message{dialog.Item(IDC_NEXT), WM_KEYDOWN, key, 0, 0, {0, 0}};
    dialog.PreTranslateMessage(message);
    UpdateWindow(dialog.Window());
}

// A mouse message at a client point, with the keys and buttons held.
inline void SendMouse(MainDialog& dialog, UINT message, POINT at, WPARAM keys) {
    SendMessageW(dialog.Window(), message, keys, MAKELPARAM(at.x, at.y));
    UpdateWindow(dialog.Window());
}
