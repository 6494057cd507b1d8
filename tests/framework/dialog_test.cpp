#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/list_box.h"
#include "framework/message_box.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "dialog_test_resource.h"

namespace {

constexpr UINT_PTR SafetyTimer = 77;
constexpr INT_PTR TimedOut = 999;

// A modal dialog that posts itself a script of messages once it exists and records every message its
// loop offers to PreTranslateMessage. A timer ends it if the script does not, so no test can hang.
class ScriptedDialog : public framework::Dialog {
public:
    explicit ScriptedDialog(std::vector<MSG> messages)
        : framework::Dialog(IDD_FRAMEWORK_TEST, nullptr), script(std::move(messages)) {}

    std::vector<MSG> script;
    bool consumeKeys = false;
    bool destroyedByOthers = false;
    std::vector<UINT> offered;
    int okCount = 0;

    bool PreTranslateMessage(MSG& message) override {
        if (message.hwnd == Window() || IsChild(Window(), message.hwnd))
            offered.push_back(message.message);
        if (consumeKeys && message.message == WM_KEYDOWN)
            return true;
        return framework::Dialog::PreTranslateMessage(message);
    }

protected:
    bool OnInitDialog() override {
        framework::Dialog::OnInitDialog();
        SetTimer(Window(), SafetyTimer, 2000, nullptr);
        for (const MSG& message : script)
            PostMessageW(message.hwnd ? message.hwnd : Window(), message.message, message.wParam,
                         message.lParam);
        return true;
    }
    void OnOK() override {
        ++okCount;
        framework::Dialog::OnOK();
    }
    bool OnMessage(framework::WindowMessage& message) override {
        if (message.id == WM_TIMER && message.wParam == SafetyTimer) {
            EndDialog(TimedOut);
            return true;
        }
        if (message.id == WM_APP + 1 && destroyedByOthers) {
            DestroyWindow(Window());
            return true;
        }
        return framework::Dialog::OnMessage(message);
    }
};

MSG Posted(UINT id, WPARAM wParam, LPARAM lParam = 0) {
    MSG message{};
    message.message = id;
    message.wParam = wParam;
    message.lParam = lParam;
    return message;
}

TEST(ModalDialog, OffersEveryMessageToPreTranslateBeforeTheDialogKeys) {
    // Enter would press the default button if the dialog's own keyboard handling saw it first.
    ScriptedDialog dialog({Posted(WM_KEYDOWN, VK_RETURN), Posted(WM_APP, 0), Posted(WM_COMMAND, IDCANCEL)});
    dialog.consumeKeys = true;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.okCount, 0);
    const std::vector<UINT>& offered = dialog.offered;
    const auto at = [&](UINT id) { return std::find(offered.begin(), offered.end(), id) - offered.begin(); };
    ASSERT_LT(at(WM_KEYDOWN), static_cast<long long>(offered.size()));
    ASSERT_LT(at(WM_APP), static_cast<long long>(offered.size()));
    ASSERT_LT(at(WM_COMMAND), static_cast<long long>(offered.size()));
    EXPECT_LT(at(WM_KEYDOWN), at(WM_APP));
    EXPECT_LT(at(WM_APP), at(WM_COMMAND));
}

TEST(ModalDialog, KeysItDoesNotTakeReachTheDialogsKeyboardHandling) {
    ScriptedDialog dialog({Posted(WM_KEYDOWN, VK_RETURN)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.okCount, 1);
}

TEST(ModalDialog, EndsWithTheResultItIsGiven) {
    ScriptedDialog cancelled({Posted(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED))});
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.Window(), nullptr);
    ScriptedDialog confirmed({Posted(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED))});
    EXPECT_EQ(confirmed.DoModal(), IDOK);
    // Commands other than a click do not end it; only the safety timer does.
    ScriptedDialog notified({Posted(WM_COMMAND, MAKEWPARAM(IDOK, BN_SETFOCUS))});
    EXPECT_EQ(notified.DoModal(), TimedOut);
}

bool leftStuckLoop = false;

void CALLBACK LeaveStuckLoop(HWND, UINT, UINT_PTR, DWORD) {
    leftStuckLoop = true;
    PostQuitMessage(0);
}

TEST(ModalDialog, EndsWhenItsWindowIsDestroyedByOthers) {
    ScriptedDialog dialog({Posted(WM_APP + 1, 0)});
    dialog.destroyedByOthers = true;
    // With the window gone the safety timer goes too; only leaving the loop altogether would help. A
    // timer comes only once the queue is empty, so it cannot overtake the posted destruction.
    leftStuckLoop = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 3000, LeaveStuckLoop);
    EXPECT_EQ(dialog.DoModal(), -1);
    KillTimer(nullptr, timer);
    EXPECT_FALSE(leftStuckLoop);
    EXPECT_EQ(dialog.Window(), nullptr);
}

TEST(ModelessDialog, EndDialogDestroysTheWindow) {
    ScriptedDialog dialog({});
    ASSERT_TRUE(dialog.Create());
    HWND window = dialog.Window();
    ASSERT_TRUE(IsWindow(window));
    dialog.EndDialog(IDOK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.Window(), nullptr);
}

// A dialog whose exchange the test chooses.
class ExchangeDialog : public framework::Dialog {
public:
    ExchangeDialog(int dialogTemplateId, std::function<void(framework::DataExchange&)> what)
        : framework::Dialog(dialogTemplateId, nullptr), exchange(std::move(what)) {}

protected:
    void DoDataExchange(framework::DataExchange& data) override { exchange(data); }

private:
    std::function<void(framework::DataExchange&)> exchange;
};

std::wstring TextOf(HWND control) {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
}

TEST(DataExchange, MovesTextBothWays) {
    std::string folder = platform::Narrow(L"D:\\デジカメ\\表");
    std::string missing = "kept";
    ExchangeDialog dialog(IDD_FRAMEWORK_TEST, [&](framework::DataExchange& data) {
        data.Text(IDC_TEST_EDIT, folder);
        data.Text(4242, missing);
    });
    ASSERT_TRUE(dialog.Create());
    // Initialisation pushes the members into the controls.
    EXPECT_EQ(TextOf(dialog.Item(IDC_TEST_EDIT)), L"D:\\デジカメ\\表");
    SetWindowTextW(dialog.Item(IDC_TEST_EDIT), L"C:\\画像");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(folder, platform::Narrow(L"C:\\画像"));
    EXPECT_EQ(missing, "kept");
}

TEST(DataExchange, StaticTextsAndCheckBoxes) {
    std::string position = "3/7";
    int check = 1;
    ExchangeDialog dialog(IDD_FRAMEWORK_TEST, [&](framework::DataExchange& data) {
        data.Text(IDC_TEST_TEXT, position);
        data.Check(IDC_TEST_CHECK, check);
    });
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(TextOf(dialog.Item(IDC_TEST_TEXT)), L"3/7");
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(check, 0);
    check = 1;
    position = "4/7";
    ASSERT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TEST_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TextOf(dialog.Item(IDC_TEST_TEXT)), L"4/7");
}

TEST(DataExchange, RadioGroupByIndexOfItsCheckedButton) {
    int mode = 1;
    ExchangeDialog dialog(IDD_FRAMEWORK_TEST,
                          [&](framework::DataExchange& data) { data.Radio(IDC_TEST_RADIO_FIRST, mode); });
    ASSERT_TRUE(dialog.Create());
    const int buttons[] = {IDC_TEST_RADIO_FIRST, IDC_TEST_RADIO_SECOND, IDC_TEST_RADIO_THIRD};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessageW(dialog.Item(buttons[i]), BM_GETCHECK, 0, 0),
                  i == 1 ? BST_CHECKED : BST_UNCHECKED);

    for (int i = 0; i < 3; ++i)
        SendMessageW(dialog.Item(buttons[i]), BM_SETCHECK, i == 2 ? BST_CHECKED : BST_UNCHECKED, 0);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(mode, 2);

    for (int button : buttons)
        SendMessageW(dialog.Item(button), BM_SETCHECK, BST_UNCHECKED, 0);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(mode, -1);

    mode = 0;
    ASSERT_TRUE(dialog.UpdateData(false));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendMessageW(dialog.Item(buttons[i]), BM_GETCHECK, 0, 0),
                  i == 0 ? BST_CHECKED : BST_UNCHECKED);
}

TEST(DataExchange, BindsAListBoxToItsControl) {
    framework::ListBox labels;
    ExchangeDialog dialog(IDD_FRAMEWORK_TEST,
                          [&](framework::DataExchange& data) { data.Control(IDC_TEST_LIST, labels); });
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(labels.Window(), dialog.Item(IDC_TEST_LIST));
    EXPECT_EQ(labels.AddString(platform::Narrow(L"メーカー")), 0);
    EXPECT_EQ(labels.AddString("ISO"), 1);
    EXPECT_EQ(labels.Count(), 2);
    EXPECT_EQ(labels.Text(0), platform::Narrow(L"メーカー"));
    EXPECT_EQ(SendMessageW(dialog.Item(IDC_TEST_LIST), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(labels.Text(5), "");
}

// An application whose whole run is one message box, closed by a timer that reads it first.
class MessageBoxApplication : public framework::Application {
public:
    int answer = 0;
    static std::wstring caption;
    static std::wstring text;

protected:
    bool InitInstance() override {
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMessageBox);
        answer = framework::ShowMessageBox(nullptr, platform::Narrow(L"このファイルを削除します"), MB_YESNO);
        KillTimer(nullptr, timer);
        return false;
    }

private:
    static BOOL CALLBACK ReadAndClose(HWND window, LPARAM) {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring(className) != L"#32770" || !IsWindowVisible(window))
            return TRUE;
        wchar_t buffer[256] = {};
        GetWindowTextW(window, buffer, 256);
        caption = buffer;
        HWND body = GetDlgItem(window, 0xFFFF);
        if (body) {
            GetWindowTextW(body, buffer, 256);
            text = buffer;
        }
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        return FALSE;
    }
    static void CALLBACK CloseMessageBox(HWND, UINT, UINT_PTR, DWORD) {
        EnumThreadWindows(GetCurrentThreadId(), ReadAndClose, 0);
    }
};
std::wstring MessageBoxApplication::caption;
std::wstring MessageBoxApplication::text;

TEST(ApplicationMessageBox, CarriesTheApplicationsTitle) {
    MessageBoxApplication application;
    application.Run(GetModuleHandleW(nullptr));
    EXPECT_EQ(application.answer, IDNO);
    // Built without a name of its own, the application is called after its program file.
    EXPECT_EQ(application.Title(), L"framework_test");
    EXPECT_EQ(MessageBoxApplication::caption, L"framework_test");
    EXPECT_EQ(MessageBoxApplication::text, L"このファイルを削除します");
}

} // namespace
