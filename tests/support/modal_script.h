#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Answers the modal windows that the code under test opens on this thread, one step at a time, from a
// timer that runs inside their message loops. A step waits for a visible, enabled dialog window that it
// recognises (see WithText and FileDialog), then acts on it, typically by pressing one of its buttons. A window that no step expects is closed with IDCANCEL after a few
// seconds and noted, so a failing test ends instead of waiting for a person.
class ModalScript {
public:
    struct Step {
        std::function<bool(HWND window)> matches;
        std::function<void(HWND window)> act;
    };

    // A message box with this message, or a dialog with this caption.
    static std::function<bool(HWND)> WithText(const std::wstring& text) {
        return [text](HWND window) { return Caption(window) == text || TextOf(window) == text; };
    }
    // The platform's file dialog, whatever the language of its caption.
    static std::function<bool(HWND)> FileDialog() {
        return [](HWND window) { return GetDlgItem(window, FileNameBox) != nullptr; };
    }
    static constexpr int FileNameBox = 0x47C;
    static constexpr int FileTypeBox = 0x470;

    explicit ModalScript(std::vector<Step> scriptSteps) : steps(std::move(scriptSteps)) {
        EnumThreadWindows(GetCurrentThreadId(), KeepAsOpenBefore, reinterpret_cast<LPARAM>(this));
        active = this;
        timer = SetTimer(nullptr, 0, 40, Tick);
    }
    ~ModalScript() {
        KillTimer(nullptr, timer);
        active = nullptr;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Every step has acted.
    bool Finished() const { return next == steps.size(); }
    // Texts of the windows that turned up when no step expected them.
    std::vector<std::wstring> unexpected;

    // Presses a button of the window as a click does.
    static std::function<void(HWND)> Press(int buttonId) {
        return [buttonId](HWND window) { PostMessageW(GetDlgItem(window, buttonId), BM_CLICK, 0, 0); };
    }

    static std::wstring Caption(HWND window) {
        wchar_t buffer[512] = {};
        GetWindowTextW(window, buffer, 512);
        return buffer;
    }
    // The message of a message box (its static text), or the caption of another window.
    static std::wstring TextOf(HWND window) {
        HWND body = GetDlgItem(window, 0xFFFF);
        return Caption(body ? body : window);
    }

private:
    static bool IsCandidate(HWND window) {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        return std::wstring(className) == L"#32770" && IsWindowVisible(window) && IsWindowEnabled(window);
    }

    static BOOL CALLBACK KeepAsOpenBefore(HWND window, LPARAM script) {
        reinterpret_cast<ModalScript*>(script)->openBefore.push_back(window);
        return TRUE;
    }

    static BOOL CALLBACK Visit(HWND window, LPARAM) {
        ModalScript* script = active;
        if (!script || !IsCandidate(window))
            return TRUE;
        if (script->next < script->steps.size() && script->steps[script->next].matches(window)) {
            script->waited = 0;
            script->steps[script->next++].act(window);
            return FALSE;
        }
        script->candidates.push_back(window);
        return TRUE;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalScript* script = active;
        if (!script || script->acting)
            return;
        script->acting = true;
        script->candidates.clear();
        const size_t before = script->next;
        EnumThreadWindows(GetCurrentThreadId(), Visit, 0);
        if (script->next == before && !script->candidates.empty() && ++script->waited > GiveUpTicks) {
            // Windows that were open before the script began are the ones under test, not its answers.
            for (HWND window : script->candidates) {
                if (std::find(script->openBefore.begin(), script->openBefore.end(), window) !=
                    script->openBefore.end())
                    continue;
                script->unexpected.push_back(TextOf(window));
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                script->waited = 0;
                break;
            }
        }
        script->acting = false;
    }

    static constexpr int GiveUpTicks = 100;
    static inline ModalScript* active = nullptr;

    std::vector<Step> steps;
    size_t next = 0;
    UINT_PTR timer = 0;
    int waited = 0;
    bool acting = false;
    std::vector<HWND> candidates;
    std::vector<HWND> openBefore;
};
