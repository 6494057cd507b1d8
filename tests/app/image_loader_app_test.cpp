#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/image_loader_app.h"
#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "res/resource.h"
#include "tests/support/status_room.h"

namespace {

// What the main window looked like once it was up, seen from a timer inside its modal loop.
struct Observation {
    bool seen = false;
    std::wstring distance;
    bool maximized = false;
    SIZE client{};
    SIZE smallestSize{};
    UINT errorMode = 0;
    int ticks = 0;
};
Observation observed;

BOOL CALLBACK InspectMainWindow(HWND window, LPARAM) {
    HWND distance = GetDlgItem(window, IDC_DISTANCE);
    if (!distance || !IsWindowVisible(window))
        return TRUE;
    wchar_t text[64] = {};
    GetWindowTextW(distance, text, 64);
    observed.distance = text;
    observed.maximized = IsZoomed(window) != 0;
    RECT client{};
    GetClientRect(window, &client);
    observed.client = {client.right, client.bottom};
    const RECT whole = DialogUnits(window, 0, 0, 343, 301);
    observed.smallestSize = {whole.right + RoomOfStatusTexts(window).widening, whole.bottom};
    observed.errorMode = GetErrorMode();
    observed.seen = true;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK Inspect(HWND, UINT, UINT_PTR, DWORD) {
    if (!observed.seen)
        EnumThreadWindows(GetCurrentThreadId(), InspectMainWindow, 0);
    // Should the window refuse to close, leaving the modal loop keeps the test from hanging.
    if (++observed.ticks == 100)
        PostQuitMessage(0);
}

TEST(ImageLoaderApp, RunsTheMainWindowWithTheSettingsFileBesideTheProgram) {
    // In the system's own spelling: the next test runs this one from a folder code page 932 cannot name.
    const std::wstring program = platform::ModuleFilePath().Native();
    const std::wstring settings = program.substr(0, program.rfind(L'.')) + L".ini";
    {
        platform::FilePtr file(_wfopen(settings.c_str(), L"wb"));
        ASSERT_NE(file, nullptr);
        std::fputs("[data]\r\nbMaxScreen=0\r\npd=63.5\r\n", file.get());
    }

    SetErrorMode(0);
    ImageLoaderApp application;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Inspect);
    application.Run(GetModuleHandleW(nullptr));
    KillTimer(nullptr, timer);
    DeleteFileW(settings.c_str());

    EXPECT_EQ(settingsPath.Native(), settings);
    ASSERT_TRUE(observed.seen);
    EXPECT_LT(observed.ticks, 100);
    EXPECT_EQ(observed.distance, L"63.5");
    EXPECT_FALSE(observed.maximized);
    EXPECT_EQ(observed.client.cx, observed.smallestSize.cx);
    EXPECT_EQ(observed.client.cy, observed.smallestSize.cy);
    // A drive without a medium fails quietly instead of asking the user for a disk.
    EXPECT_EQ(observed.errorMode & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
              static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}

std::string ReadAll(const std::wstring& path) {
    std::string contents;
    platform::FilePtr file(_wfopen(path.c_str(), L"rb"));
    if (file)
        platform::ReadToEnd(file.get(), contents);
    return contents;
}

TEST(ImageLoaderApp, ReadsItsSettingsInAFolderWhoseNameCodePage932CannotHold) {
    // A copy of this program runs the test above from such a folder, as from a user folder named José.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"設定 Jos\u00E9 a\u00A5b";
    const std::wstring copy = folder + L"\\image_loader_app_test.exe";
    const std::wstring report = std::wstring(temp) + L"image_loader_app_copy.xml";
    CreateDirectoryW(folder.c_str(), nullptr);
    DeleteFileW(report.c_str());
    ASSERT_TRUE(CopyFileW(platform::ModuleFilePath().Native().c_str(), copy.c_str(), FALSE));

    std::wstring command = L"\"" + copy +
                           L"\" --gtest_filter=ImageLoaderApp.RunsTheMainWindowWithTheSettingsFileBesideTheProgram"
                           L" --gtest_output=xml:" +
                           report;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(
        CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    const DWORD waited = WaitForSingleObject(process.hProcess, 120000);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const std::string results = ReadAll(report);
    DeleteFileW(report.c_str());
    DeleteFileW(copy.c_str());
    RemoveDirectoryW(folder.c_str());

    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(exitCode, 0u);
    // The copy ran the one test and it passed, rather than finding nothing to run.
    EXPECT_NE(results.find("tests=\"1\" failures=\"0\""), std::string::npos) << results;
}

} // namespace
