#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "platform/text.h"
#include "dialog_test_resource.h"

namespace {

framework::OpenFileRequest AnyJpeg() {
    framework::OpenFileRequest request;
    request.defaultExtension = "jpg";
    return request;
}

constexpr UINT_PTR SafetyTimer = 78;
constexpr INT_PTR TimedOut = 999;
constexpr UINT RunWhenShown = WM_APP + 7;

// A modal dialog opened without an owner that, once its loop runs, does what the test gives it and
// then ends itself. A timer ends it if that never returns.
class NestedDialog : public framework::Dialog {
public:
    explicit NestedDialog(std::function<void(HWND)> action)
        : framework::Dialog(IDD_FRAMEWORK_TEST, nullptr), whenShown(std::move(action)) {}

protected:
    bool OnInitDialog() override {
        framework::Dialog::OnInitDialog();
        // Only a hang may end it: under a loaded machine the nested windows may take seconds to come.
        SetTimer(Window(), SafetyTimer, 120000, nullptr);
        PostMessageW(Window(), RunWhenShown, 0, 0);
        return true;
    }
    bool OnMessage(framework::WindowMessage& message) override {
        if (message.id == WM_TIMER && message.wParam == SafetyTimer) {
            EndDialog(TimedOut);
            return true;
        }
        if (message.id == RunWhenShown) {
            whenShown(Window());
            EndDialog(IDOK);
            return true;
        }
        return framework::Dialog::OnMessage(message);
    }

private:
    std::function<void(HWND)> whenShown;
};

// What was seen of the second-level dialog while the third window was open.
struct Seen {
    HWND first = nullptr;
    HWND second = nullptr;
    HWND thirdOwner = nullptr;
    bool firstEnabled = true;
    bool secondEnabled = true;
    bool secondEnabledAfterwards = false;
    bool firstEnabledAfterwards = false;
};
Seen seen;

BOOL CALLBACK AnswerMessageBox(HWND window, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || !IsWindowVisible(window) || window == seen.first ||
        window == seen.second)
        return TRUE;
    seen.thirdOwner = GetWindow(window, GW_OWNER);
    seen.firstEnabled = IsWindowEnabled(seen.first) != 0;
    seen.secondEnabled = IsWindowEnabled(seen.second) != 0;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;
}

void CALLBACK AnswerMessageBoxLater(HWND, UINT, UINT_PTR, DWORD) {
    if (!seen.thirdOwner)
        EnumThreadWindows(GetCurrentThreadId(), AnswerMessageBox, 0);
}

// Opens the first-level dialog, and from it the second, which opens the third window with open.
void OpenThreeDeep(const std::function<void()>& open) {
    seen = {};
    NestedDialog first([&](HWND firstWindow) {
        seen.first = firstWindow;
        NestedDialog second([&](HWND secondWindow) {
            seen.second = secondWindow;
            open();
            seen.secondEnabledAfterwards = IsWindowEnabled(secondWindow) != 0;
        });
        EXPECT_EQ(second.DoModal(), IDOK);
        seen.firstEnabledAfterwards = IsWindowEnabled(firstWindow) != 0;
    });
    EXPECT_EQ(first.DoModal(), IDOK);
    ASSERT_NE(seen.second, nullptr);
}

TEST(NestedDialogs, AMessageBoxFromASecondLevelDialogIsOwnedByIt) {
    OpenThreeDeep([] {
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerMessageBoxLater);
        framework::ShowMessageBox(nullptr, platform::Narrow(L"指定されたフォルダーは存在しません"), MB_OK);
        KillTimer(nullptr, timer);
    });
    EXPECT_EQ(seen.thirdOwner, seen.second);
    EXPECT_FALSE(seen.secondEnabled);
    EXPECT_FALSE(seen.firstEnabled);
    EXPECT_TRUE(seen.secondEnabledAfterwards);
    EXPECT_TRUE(seen.firstEnabledAfterwards);
}

TEST(NestedDialogs, ADialogFromASecondLevelDialogIsOwnedByIt) {
    OpenThreeDeep([] {
        NestedDialog third([](HWND thirdWindow) {
            seen.thirdOwner = GetWindow(thirdWindow, GW_OWNER);
            seen.firstEnabled = IsWindowEnabled(seen.first) != 0;
            seen.secondEnabled = IsWindowEnabled(seen.second) != 0;
        });
        EXPECT_EQ(third.DoModal(), IDOK);
    });
    EXPECT_EQ(seen.thirdOwner, seen.second);
    EXPECT_FALSE(seen.secondEnabled);
    EXPECT_FALSE(seen.firstEnabled);
    EXPECT_TRUE(seen.secondEnabledAfterwards);
    EXPECT_TRUE(seen.firstEnabledAfterwards);
}

TEST(NestedDialogs, AFileDialogFromASecondLevelDialogIsOwnedByIt) {
    framework::ReplaceFileDialogForTests([](OPENFILENAMEW& dialog) {
        seen.thirdOwner = dialog.hwndOwner;
        return false;
    });
    OpenThreeDeep([] {
        std::string path;
        framework::PickFileToOpen(nullptr, AnyJpeg(), path);
    });
    framework::ReplaceFileDialogForTests({});
    EXPECT_EQ(seen.thirdOwner, seen.second);
}

TEST(NestedDialogs, OnceTheInnerDialogsAreGoneTheOuterOneOwnsAgain) {
    HWND owner = nullptr;
    HWND firstWindow = nullptr;
    NestedDialog first([&](HWND window) {
        firstWindow = window;
        NestedDialog second([](HWND) {});
        EXPECT_EQ(second.DoModal(), IDOK);
        owner = framework::DefaultOwner();
    });
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(owner, firstWindow);
    // No dialog runs and no application has a main window.
    EXPECT_EQ(framework::DefaultOwner(), nullptr);
}

} // namespace
