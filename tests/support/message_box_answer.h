#pragma once

#include <windows.h>

#include <string>

// Answers every message box this thread shows while the object lives with one button, and keeps
// what the last one said and how many were shown. A timer of the thread finds the box inside the
// box's own modal loop.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(int button) {
        answer = button;
        shown = 0;
        text.clear();
        timer = SetTimer(nullptr, 0, 20, Answer);
    }
    ~MessageBoxAnswer() { KillTimer(nullptr, timer); }
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    int Shown() const { return shown; }
    const std::wstring& Text() const { return text; }

private:
    static BOOL CALLBACK AnswerOne(HWND window, LPARAM) {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        HWND body = GetDlgItem(window, 0xFFFF);
        // The main window is a dialog as well; a message box is the one with the text control.
        if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || !body)
            return TRUE;
        wchar_t buffer[256] = {};
        GetWindowTextW(body, buffer, 256);
        text = buffer;
        ++shown;
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        return FALSE;
    }
    static void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), AnswerOne, 0); }

    static inline int answer = IDNO;
    static inline int shown = 0;
    static inline std::wstring text;
    UINT_PTR timer = 0;
};
