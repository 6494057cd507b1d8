#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/main_dialog_input.h"
#include "tests/support/window_geometry.h"
#include "view/picture/gdi_objects.h"

namespace {

// Set by the run at 144 DPI for the process it starts: the DPI that process must find.
constexpr wchar_t WantedDpiVariable[] = L"STATUS_ROOM_WANTED_DPI";

const int StatusTextIds[] = {IDC_POSITION, IDC_SELECTION};
const int NavigationRowIds[] = {IDC_FIRST, IDC_PREVIOUS, IDC_NEXT, IDC_LAST, IDC_SELECTED_ONLY};

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The main window at its smallest size, where the texts and the row have the least room.
std::unique_ptr<MainDialog> OpenAtSmallestSize() {
    const std::string path = TempFolder() + "status_text_room_test.ini";
    settingsPath = platform::SystemPath(path);
    {
        platform::FilePtr file = platform::OpenFile(path, "wb");
        EXPECT_NE(file, nullptr);
        const std::string contents = "[data]\r\nbMaxScreen=0\r\n";
        std::fwrite(contents.data(), 1, contents.size(), file.get());
    }
    auto dialog = std::make_unique<MainDialog>();
    EXPECT_TRUE(dialog->Create());
    return dialog;
}

// count pictures that exist only in the catalogue, all selected, with the last one current: the
// position text and the selection text show their largest numbers. The check box is clicked as the
// user would, since every refresh reads it back.
void ShowAllSelected(MainDialog& dialog, int count, int showSelectedOnly) {
    std::vector<ImageEntry> pictures(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        pictures[i].SetPath("C:\\no card\\" + std::to_string(i) + ".jpg");
        pictures[i].selected = 1;
    }
    dialog.catalogue.Fill(std::move(pictures));
    dialog.catalogue.current = count - 1;
    dialog.RefreshCurrentImage();
    if (IsDlgButtonChecked(dialog.Window(), IDC_SELECTED_ONLY) != static_cast<UINT>(showSelectedOnly))
        ClickButton(dialog, IDC_SELECTED_ONLY);
}

// The text as the static control lays it out: its own font, its own width, words wrapped.
::testing::AssertionResult FitsOnOneLine(HWND control) {
    const std::wstring text = platform::Widen(platform::ReadWindowText(control));
    RECT client{};
    GetClientRect(control, &client);
    TEXTMETRICW metrics{};
    SIZE extent{};
    int wrappedHeight = 0;
    {
        ClientDc dc(control);
        SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc.Get(), &metrics);
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        RECT wrapped{0, 0, client.right, 0};
        wrappedHeight = DrawTextW(dc.Get(), text.c_str(), static_cast<int>(text.size()), &wrapped,
                                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    }

    if (extent.cx <= client.right && extent.cy <= client.bottom && wrappedHeight == metrics.tmHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text of " << extent.cx << "x" << extent.cy << " in a control of "
                                         << client.right << "x" << client.bottom << " takes "
                                         << wrappedHeight / (metrics.tmHeight ? metrics.tmHeight : 1) << " lines";
}

::testing::AssertionResult ApartFrom(HWND dialog, HWND one, HWND other) {
    const RECT first = RectInClient(dialog, one);
    const RECT second = RectInClient(dialog, other);
    RECT common{};
    if (!IntersectRect(&common, &first, &second))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "control " << GetDlgCtrlID(one) << " overlaps control "
                                         << GetDlgCtrlID(other) << " at x " << common.left << "-" << common.right;
}

struct CountCase {
    int count;
    int showSelectedOnly;
    const char* position;
    const wchar_t* selection;
};

TEST(StatusTextRoom, LargestCountsShowWholeOnOneLineBesideTheNavigationRow) {
    wchar_t wanted[16] = {};
    if (GetEnvironmentVariableW(WantedDpiVariable, wanted, 16) > 0) {
        ASSERT_EQ(ScreenDpi(), std::wcstol(wanted, nullptr, 10));
    }
    auto dialog = OpenAtSmallestSize();
    HWND window = dialog->Window();
    ASSERT_NE(window, nullptr);

    const CountCase cases[] = {
        {150, 0, "150/150", L"選択: 150"},
        {1234, 0, "1234/1234", L"選択: 1234"},
        {99999, 0, "99999/99999", L"選択: 99999"},
        {99999, 1, "99999/99999", L"選択: 99999/99999"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.count << " pictures, selected only " << c.showSelectedOnly << ", " << ScreenDpi() << " DPI");
        ShowAllSelected(*dialog, c.count, c.showSelectedOnly);
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_POSITION)), c.position);
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_SELECTION)), platform::Narrow(c.selection));
        for (int text : StatusTextIds) {
            EXPECT_TRUE(FitsOnOneLine(dialog->Item(text))) << "control " << text;
            for (int button : NavigationRowIds)
                EXPECT_TRUE(ApartFrom(window, dialog->Item(text), dialog->Item(button)));
        }
        for (int button : NavigationRowIds)
            EXPECT_TRUE(ApartFrom(window, dialog->Item(button), dialog->Item(IDOK)));
    }
}

// The system's DPI for the processes started while it lives; the one before comes back after.
class SystemDpi {
public:
    explicit SystemDpi(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &key, nullptr);
        DWORD size = sizeof(before);
        hadValue = RegQueryValueExW(key, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before), &size) ==
                   ERROR_SUCCESS;
        RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
    }
    ~SystemDpi() {
        if (hadValue)
            RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before), sizeof(before));
        else
            RegDeleteValueW(key, L"LogPixels");
        RegCloseKey(key);
    }
    SystemDpi(const SystemDpi&) = delete;
    SystemDpi& operator=(const SystemDpi&) = delete;

private:
    HKEY key = nullptr;
    DWORD before = 0;
    bool hadValue = false;
};

// A process reads the system's DPI once, when it starts: the case above runs again in a process of its
// own started at 144 DPI, and its report tells that it ran and passed.
TEST(StatusTextRoom, LargestCountsShowWholeAt144Dpi) {
    const std::string report = TempFolder() + "status_text_room_144.xml";
    DeleteFileW(platform::Widen(report).c_str());
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_filter=StatusTextRoom.LargestCountsShowWholeOnOneLineBesideTheNavigationRow"
                           L" --gtest_output=xml:" +
                           platform::Widen(report);

    DWORD exitCode = 1;
    {
        SystemDpi at144(144);
        SetEnvironmentVariableW(WantedDpiVariable, L"144");
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        const BOOL started =
            CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
        SetEnvironmentVariableW(WantedDpiVariable, nullptr);
        ASSERT_TRUE(started);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    EXPECT_EQ(exitCode, 0u);
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile(report, written));
    EXPECT_NE(written.find("<testsuites tests=\"1\" failures=\"0\""), std::string::npos) << written;
}

} // namespace
