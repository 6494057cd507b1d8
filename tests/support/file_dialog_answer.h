#pragma once

#include <windows.h>

#include <string>

#include "platform/text.h"

// Answers the next file-open dialog of this thread, which a window opens inside a command handler:
// types the path into the name box and confirms, or cancels when the path is empty.
namespace file_dialog_answer {

struct State {
    HWND mainWindow = nullptr;
    std::wstring typed;
    bool answered = false;
    int ticks = 0;
};
inline State state;

inline BOOL CALLBACK AnswerIfFileDialog(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (window == state.mainWindow || std::wstring(className) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    constexpr int FileNameBox = 0x47C;
    if (state.typed.empty()) {
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    } else {
        SetDlgItemTextW(window, FileNameBox, state.typed.c_str());
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    state.answered = true;
    return FALSE;
}

inline void CALLBACK LookForFileDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (!state.answered)
        EnumThreadWindows(GetCurrentThreadId(), AnswerIfFileDialog, 0);
    // A dialog that never shows up must not keep the test waiting.
    if (++state.ticks == 200)
        PostQuitMessage(0);
}

} // namespace file_dialog_answer

// Clicks the button whose command opens the file dialog, and answers the dialog with file; true when
// a dialog was answered.
inline bool PickThroughFileDialog(HWND window, int buttonId, const std::string& file) {
    file_dialog_answer::state = {window, platform::Widen(file)};
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, file_dialog_answer::LookForFileDialog);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, buttonId)));
    KillTimer(nullptr, timer);
    return file_dialog_answer::state.answered;
}
