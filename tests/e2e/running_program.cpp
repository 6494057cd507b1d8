#include "running_program.h"

#include <gtest/gtest.h>

#include "../catalogue/catalogue_fixture.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

const DWORD WaitLimit = 15000;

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
    bool messageBox;
    HWND found;
};

BOOL CALLBACK FindOne(HWND candidate, LPARAM parameter) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(candidate, &owner);
    wchar_t className[16] = {};
    GetClassNameW(candidate, className, 16);
    if (owner != search.processId || std::wstring(className) != L"#32770" || !IsWindowVisible(candidate))
        return TRUE;
    // The main window is the dialog with the picture frame, a message box the one with a text control.
    const bool isMessageBox = GetDlgItem(candidate, 0xFFFF) != nullptr && !GetDlgItem(candidate, IDC_PICTURE_FRAME);
    const bool isMain = GetDlgItem(candidate, IDC_PICTURE_FRAME) != nullptr;
    if ((search.messageBox && isMessageBox) || (!search.messageBox && isMain)) {
        search.found = candidate;
        return FALSE;
    }
    return TRUE;
}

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
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        platform::Widen(folder).c_str(), &startup, &process)) {
        ADD_FAILURE() << "the program did not start: " << GetLastError();
        return;
    }
    WaitFor([this] {
        WindowSearch search{process.dwProcessId, false, nullptr};
        EnumWindows(FindOne, reinterpret_cast<LPARAM>(&search));
        window = search.found;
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

void RunningProgram::Wheel(int delta) {
    POINT centre{};
    RECT client{};
    GetClientRect(window, &client);
    centre.x = client.right / 2;
    centre.y = client.bottom / 2;
    ClientToScreen(window, &centre);
    PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(centre.x, centre.y));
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
    return WaitFor([&] { return WindowText(box) == before; }) && seen;
}

HWND RunningProgram::FindMessageBox() const {
    WindowSearch search{process.dwProcessId, true, nullptr};
    EnumWindows(FindOne, reinterpret_cast<LPARAM>(&search));
    return search.found;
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

bool RunningProgram::Running() const {
    return process.hProcess && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
}

RECT RunningProgram::ControlRect(int id) const {
    RECT rect{};
    GetWindowRect(GetDlgItem(window, id), &rect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
