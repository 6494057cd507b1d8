#include "running_program.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "../catalogue/catalogue_fixture.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// Long enough for a machine loaded by other builds: the limit only ends a test whose program hangs,
// and a wait that succeeds returns as soon as its condition holds.
const DWORD WaitLimit = 120000;

std::string BuiltProgram() {
    // The build folder as the Windows side sees it, through the drive that maps the root.
    std::string path = std::string("Z:") + IMAGELOADER_EXE;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

struct WindowSearch {
    DWORD processId;
    std::function<bool(HWND)> matches;
    HWND found;
};

// The visible dialogs of the process, the main window and the message boxes among them.
BOOL CALLBACK FindOne(HWND candidate, LPARAM parameter) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(candidate, &owner);
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    if (owner != search.processId || std::wstring(className) != L"#32770" || !IsWindowVisible(candidate) ||
        !search.matches(candidate))
        return TRUE;
    search.found = candidate;
    return FALSE;
}

HWND FindWindowOf(DWORD processId, const std::function<bool(HWND)>& matches) {
    WindowSearch search{processId, matches, nullptr};
    EnumWindows(FindOne, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool IsMainWindow(HWND window) { return GetDlgItem(window, IDC_PICTURE_FRAME) != nullptr; }

std::wstring WindowText(HWND window) {
    wchar_t buffer[1024] = {};
    DWORD_PTR copied = 0;
    // WM_GETTEXT is carried across processes with its buffer, unlike GetWindowText on a control.
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &copied);
    return buffer;
}

} // namespace

RunningProgram::RunningProgram(const std::string& folder, const std::vector<std::string>& settings) {
    const std::string program = folder + "\\ImageLoader.exe";
    EXPECT_TRUE(CopyFileW(platform::Widen(BuiltProgram()).c_str(), platform::Widen(program).c_str(), FALSE))
        << BuiltProgram();
    std::string text = "[data]\r\n";
    for (const std::string& line : settings)
        text += line + "\r\n";
    fixture::WriteBytes(folder + "\\ImageLoader.ini", text);

    std::wstring commandLine = L"\"" + platform::Widen(program) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, platform::Widen(folder).c_str(),
                        &startup, &process)) {
        ADD_FAILURE() << "the program did not start: " << GetLastError();
        return;
    }
    WaitFor([this] {
        window = FindWindowOf(process.dwProcessId, IsMainWindow);
        return window != nullptr && !WindowText(GetDlgItem(window, IDC_POSITION)).empty();
    });
    EXPECT_NE(window, nullptr) << "no main window";
}

RunningProgram::~RunningProgram() {
    if (!process.hProcess)
        return;
    if (Running()) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, WaitLimit);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::wstring RunningProgram::Caption() const { return WindowText(window); }

HCURSOR RunningProgram::Cursor() {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

std::wstring RunningProgram::Text(int id) const { return WindowText(GetDlgItem(window, id)); }

void RunningProgram::Key(UINT key) {
    // The key goes to whichever control has the focus; the dialog's own loop hands it on from there.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    HWND target = window;
    if (GetGUIThreadInfo(process.dwThreadId, &info) && info.hwndFocus)
        target = info.hwndFocus;
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

void RunningProgram::Click(int id) { PostMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0); }

void RunningProgram::ClickAt(int x, int y) {
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void RunningProgram::RightClickAt(int x, int y) {
    PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
    PostMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
}

void RunningProgram::Wheel(int delta) {
    POINT centre{};
    RECT client{};
    GetClientRect(window, &client);
    centre.x = client.right / 2;
    centre.y = client.bottom / 2;
    ClientToScreen(window, &centre);
    PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(centre.x, centre.y));
}

namespace {

INPUT KeyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void Send(std::vector<INPUT> inputs, bool withCtrl) {
    if (withCtrl) {
        inputs.insert(inputs.begin(), KeyInput(VK_CONTROL, false));
        inputs.push_back(KeyInput(VK_CONTROL, true));
    }
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

} // namespace

void RunningProgram::SendKey(UINT key, bool withCtrl) {
    Send({KeyInput(static_cast<WORD>(key), false), KeyInput(static_cast<WORD>(key), true)}, withCtrl);
}

void RunningProgram::WheelWithCtrl(int delta) {
    RECT frame = ControlRect(IDC_PICTURE_FRAME);
    POINT centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    ClientToScreen(window, &centre);
    SetCursorPos(centre.x, centre.y);
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.mouseData = static_cast<DWORD>(delta);
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    Send({wheel}, true);
}

void RunningProgram::VolumeArrived(char letter) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof(volume);
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = std::uint32_t{1} << (letter - 'A');
    volume.dbcv_flags = DBTF_MEDIA;
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume),
                                    SMTO_ABORTIFHUNG, WaitLimit, &result));
}

void RunningProgram::TypeDistance(const std::string& text) {
    HWND box = GetDlgItem(window, IDC_DISTANCE);
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    WaitFor([&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(process.dwThreadId, &info) && info.hwndFocus == box;
    });
    PostMessageW(box, WM_KEYDOWN, VK_END, 1);
    PostMessageW(box, WM_KEYUP, VK_END, 0xC0000001);
    for (int i = 0; i < 16; ++i)
        PostMessageW(box, WM_CHAR, '\b', 1);
    for (char c : text)
        PostMessageW(box, WM_CHAR, static_cast<WPARAM>(c), 1);
    WaitFor([&] { return WindowText(box) == platform::Widen(text); });
}

void RunningProgram::CloseBox() { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void RunningProgram::Quit() { PostThreadMessageW(process.dwThreadId, WM_QUIT, 0, 0); }

bool RunningProgram::WaitFor(const std::function<bool()>& condition) const {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < WaitLimit) {
        if (condition())
            return true;
        Sleep(20);
    }
    return condition();
}

bool RunningProgram::Settle() {
    // The distance box echoes what is typed into it, and typing changes nothing else: a character
    // typed and taken back again shows that the queue has been worked through up to it.
    HWND box = GetDlgItem(window, IDC_DISTANCE);
    const std::wstring before = WindowText(box);
    PostMessageW(box, WM_CHAR, '#', 1);
    const bool seen = WaitFor([&] { return WindowText(box) != before; });
    PostMessageW(box, WM_CHAR, '\b', 1);
    const bool back = WaitFor([&] { return WindowText(box) == before; });
    // A paint waits until the queue is empty, so it may still be due; it places the picture that
    // clicks are measured against.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
    return seen && back;
}

HWND RunningProgram::FindMessageBox() const { return FindWindowOf(process.dwProcessId, IsMessageBox); }

bool RunningProgram::IsMessageBox(HWND dialog) {
    // Its text control, no box to type into, no picture and no progress bar (the finish's progress
    // window has a text control of that number too).
    HWND text = GetDlgItem(dialog, 0xFFFF);
    wchar_t className[16] = {};
    if (text)
        GetClassNameW(text, className, 16);
    return text && std::wstring(className) == L"Static" && !FindWindowExW(dialog, nullptr, L"Edit", nullptr) &&
           !GetDlgItem(dialog, IDC_PICTURE_FRAME) && !GetDlgItem(dialog, IDC_PROGRESS_BAR) && !IsFileDialog(dialog);
}

bool RunningProgram::MessageBoxShown() const { return FindMessageBox() != nullptr; }

std::wstring RunningProgram::AnswerMessageBox(int button) {
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindMessageBox()) != nullptr; }))
        return L"";
    const std::wstring text = WindowText(GetDlgItem(box, 0xFFFF));
    PostMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
    WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    return text;
}

bool RunningProgram::WaitForExit(DWORD milliseconds) {
    return process.hProcess && WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0;
}

DWORD RunningProgram::ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

bool RunningProgram::Running() const {
    return process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
}

RECT RunningProgram::ControlRect(int id) const {
    RECT rect{};
    GetWindowRect(GetDlgItem(window, id), &rect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void RunningProgram::MarkPupils(POINT first, POINT second) {
    Click(IDC_MARK_PUPILS);
    ClickAt(first.x, first.y);
    ClickAt(second.x, second.y);
}

HWND RunningProgram::WaitForDialog(const std::function<bool(HWND)>& matches) const {
    HWND found = nullptr;
    WaitFor([&] {
        found = FindWindowOf(process.dwProcessId, [&](HWND candidate) {
            return candidate != window && IsWindowEnabled(candidate) && matches(candidate);
        });
        return found != nullptr;
    });
    return found;
}

std::function<bool(HWND)> RunningProgram::Captioned(const std::wstring& caption) {
    return [caption](HWND dialog) { return WindowText(dialog) == caption; };
}

bool RunningProgram::IsFileDialog(HWND dialog) {
    // The file name box of the platform's open dialog.
    return GetDlgItem(dialog, 0x47C) != nullptr;
}

bool RunningProgram::PickFile(const std::string& path) {
    HWND dialog = WaitForDialog(IsFileDialog);
    if (!dialog)
        return false;
    TypeText(dialog, 0x47C, platform::Widen(path));
    Press(dialog, IDOK);
    return WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

std::wstring RunningProgram::ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

void RunningProgram::TypeText(HWND dialog, int id, const std::wstring& text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG,
                        5000, &result);
}

void RunningProgram::Press(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool RunningProgram::Checked(HWND dialog, int id) {
    DWORD_PTR state = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
    return state == BST_CHECKED;
}

std::vector<std::wstring> RunningProgram::ListRows(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    DWORD_PTR count = 0;
    SendMessageTimeoutW(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count);
    std::vector<std::wstring> rows;
    for (WPARAM row = 0; row < count; ++row) {
        // LB_GETTEXT, like WM_GETTEXT, is carried across processes with its buffer.
        wchar_t buffer[512] = {};
        DWORD_PTR length = 0;
        SendMessageTimeoutW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, &length);
        rows.emplace_back(buffer);
    }
    return rows;
}
