#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/image_loader_app.h"
#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// What the main window looked like once it was up, seen from a timer inside its modal loop.
struct Observation {
    bool seen = false;
    std::wstring distance;
    bool maximized = false;
    SIZE client{};
    SIZE templateSize{};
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
    RECT whole{0, 0, 343, 301};
    MapDialogRect(window, &whole);
    observed.templateSize = {whole.right, whole.bottom};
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
    const std::string program = platform::ModuleFilePath();
    const std::string settings = program.substr(0, program.rfind('.')) + ".ini";
    {
        platform::FilePtr file = platform::OpenFile(settings, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("[data]\r\nbMaxScreen=0\r\npd=63.5\r\n", file.get());
    }

    SetErrorMode(0);
    ImageLoaderApp application;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, Inspect);
    application.Run(GetModuleHandleW(nullptr));
    KillTimer(nullptr, timer);
    platform::RemoveFile(settings);

    EXPECT_EQ(settingsPath, settings);
    ASSERT_TRUE(observed.seen);
    EXPECT_LT(observed.ticks, 100);
    EXPECT_EQ(observed.distance, L"63.5");
    EXPECT_FALSE(observed.maximized);
    EXPECT_EQ(observed.client.cx, observed.templateSize.cx);
    EXPECT_EQ(observed.client.cy, observed.templateSize.cy);
    // A drive without a medium fails quietly instead of asking the user for a disk.
    EXPECT_EQ(observed.errorMode & (SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX),
              static_cast<UINT>(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
}

} // namespace
