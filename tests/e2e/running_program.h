#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The built program started as a process of its own from a folder that holds a copy of it and its
// settings file, and driven only as a person would: keys, clicks and the wheel go into its message
// queue, and what it shows is read back from its windows.
class RunningProgram {
public:
    // Copies the program into folder, writes the settings lines (section "data") beside it and starts it.
    RunningProgram(const std::string& folder, const std::vector<std::string>& settings);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The main window once it is shown with its first picture; null when it never came.
    HWND Window() const { return window; }

    std::wstring Caption() const;
    std::wstring Text(int id) const;

    // A key pressed while the focus is on the window (or on the control that has it).
    void Key(UINT key);
    // A click on a button.
    void Click(int id);
    // A click at a point of the window's client area, with the left button and with the right.
    void ClickAt(int x, int y);
    void RightClickAt(int x, int y);
    void Wheel(int delta);
    // A key, with Ctrl held or not, and a wheel notch with Ctrl held, as the system's own input to the
    // window in front: the program reads Ctrl's state, which only such input sets. Such input does not
    // queue behind posted input, so a test waits for its effect, and before posting anything that Ctrl
    // would change it sees the effect of a key sent without Ctrl: that one came after Ctrl was let go.
    void SendKey(UINT key, bool withCtrl);
    void WheelWithCtrl(int delta);
    // The system's word that a volume arrived in drive letter (WM_DEVICECHANGE with a
    // DEV_BROADCAST_VOLUME carrying the drive's unit bit), sent to the window as the system sends it to
    // every top-level window; the system carries the volume's record across to the program.
    void VolumeArrived(char letter);
    // Clicks into the distance box, clears it with Backspace and types text.
    void TypeDistance(const std::string& text);
    // The close box of the title bar.
    void CloseBox();

    // Waits until condition holds, for two minutes at most.
    bool WaitFor(const std::function<bool()>& condition) const;
    // Posts a key with a visible effect behind everything posted so far and waits for it: whatever was
    // posted before has then been handled.
    bool Settle();

    // Waits for a message box of the program, returns its text and presses the button; empty when
    // none came.
    std::wstring AnswerMessageBox(int button);
    // A message box of the program is showing now.
    bool MessageBoxShown() const;

    // "瞳孔指定" followed by two clicks at points of the client area.
    void MarkPupils(POINT first, POINT second);

    // A dialog of the program other than the main window, once it shows; null when none came.
    HWND WaitForDialog(const std::function<bool(HWND)>& matches) const;
    // The dialog with this caption.
    static std::function<bool(HWND)> Captioned(const std::wstring& caption);
    // A message box of the program.
    static bool IsMessageBox(HWND dialog);
    // The platform's file-open dialog, whatever the language of its texts.
    static bool IsFileDialog(HWND dialog);
    // Answers the file-open dialog the program shows by typing path as the file name and pressing
    // its OK button; false when no such dialog came.
    bool PickFile(const std::string& path);

    // A control of one of the program's dialogs, read, typed into (its whole text replaced) and
    // pressed.
    static std::wstring ItemText(HWND dialog, int id);
    static void TypeText(HWND dialog, int id, const std::wstring& text);
    static void Press(HWND dialog, int id);
    static bool Checked(HWND dialog, int id);
    // The rows of a list box, in order.
    static std::vector<std::wstring> ListRows(HWND dialog, int id);

    // The word to quit that the system posts to the program's window thread (WM_QUIT), as when the
    // session ends or another program asks it to.
    void Quit();

    // Waits for the process to end; false when it is still running.
    bool WaitForExit(DWORD milliseconds = 120000);
    // The process's exit code once it has ended (a crash's is the exception's code).
    DWORD ExitCode() const;
    bool Running() const;

    RECT ControlRect(int id) const;
    // The cursor the system shows now, as the program in front set it last; null when none can be told.
    static HCURSOR Cursor();

private:
    HWND FindMessageBox() const;

    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};
