#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "framework/application.h"
#include "res/resource.h"
#include "tests/support/modal_script.h"

namespace {

// The application object the program runs under, so that the main window is the one its dialogs
// belong to, as when the program runs.
class PlacementApplication : public framework::Application {
protected:
    bool InitInstance() override { return false; }
};

// Where the main window stands when a dialog is opened from it.
enum class MainWindowPlace { Maximized, SmallAndMoved, HalfOffTheLeftEdge };

struct OpenedDialog {
    const char* name;
    int button;
    std::wstring caption;
    int closeButton;
};

const OpenedDialog Dialogs[] = {
    {"shooting conditions", IDC_SHOOTING_INFO, L"撮影条件", IDOK},
    {"destination", IDOK, L"コピー先フォルダーの指定", IDC_BACK},
};

RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

// The main window on one selected, marked picture, from which both dialogs open by their buttons.
class DialogPlacement : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        folder = fixture::FreshFolder("dialog_placement");
        fixture::WriteBytes(folder + "\\a.jpg", "picture a");
    }
    void TearDown() override {
        dialog.reset();
        fixture::RemoveTree(folder);
    }

    void Open(MainWindowPlace place) {
        fixture::UseSettings({place == MainWindowPlace::Maximized ? "bMaxScreen=1" : "bMaxScreen=0"});
        // The window of the case before is gone, as after a run of the program.
        dialog.reset();
        application.SetMainWindow(nullptr);
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
        std::vector<ImageEntry> entries(1);
        entries[0].SetPath(folder + "\\a.jpg");
        entries[0].selected = 1;
        entries[0].pupil1[0] = -0.15;
        entries[0].pupil2[0] = 0.15;
        dialog->catalogue.Fill(std::move(entries));
        dialog->RefreshCurrentImage();
        RECT outer{};
        GetWindowRect(dialog->Window(), &outer);
        const RECT work = WorkArea(dialog->Window());
        if (place == MainWindowPlace::SmallAndMoved)
            Move(work.left + 37, work.top + 23);
        if (place == MainWindowPlace::HalfOffTheLeftEdge)
            Move(work.left - (outer.right - outer.left) / 2 - 150, work.top + 60);
    }
    void Move(int x, int y) {
        SetWindowPos(dialog->Window(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The outer rectangle of the dialog the button opens, as it stood when it was shown.
    RECT OpenedBy(const OpenedDialog& opened) {
        RECT shown{};
        ModalScript script({{ModalScript::WithText(opened.caption), [&](HWND window) {
                                 GetWindowRect(window, &shown);
                                 PostMessageW(GetDlgItem(window, opened.closeButton), BM_CLICK, 0, 0);
                             }}});
        SendMessageW(dialog->Item(opened.button), BM_CLICK, 0, 0);
        EXPECT_TRUE(script.Finished()) << opened.name;
        EXPECT_TRUE(script.unexpected.empty()) << opened.name;
        return shown;
    }

    PlacementApplication application;
    std::string folder;
    std::unique_ptr<MainDialog> dialog;
};

// Twice the centre, so that "within a pixel" needs no rounding.
int DoubleCentre(LONG from, LONG to) { return static_cast<int>(from + to); }

TEST_F(DialogPlacement, DialogsOpenCentredOverTheMainWindow) {
    for (const MainWindowPlace place : {MainWindowPlace::Maximized, MainWindowPlace::SmallAndMoved}) {
        for (const OpenedDialog& opened : Dialogs) {
            SCOPED_TRACE(std::string(opened.name) +
                         (place == MainWindowPlace::Maximized ? " over a maximized window" : " over a small window"));
            Open(place);
            ASSERT_EQ(IsZoomed(dialog->Window()) != 0, place == MainWindowPlace::Maximized);
            RECT main{};
            GetWindowRect(dialog->Window(), &main);
            const RECT shown = OpenedBy(opened);
            ASSERT_GT(shown.right - shown.left, 0);
            EXPECT_NEAR(DoubleCentre(shown.left, shown.right), DoubleCentre(main.left, main.right), 2);
            EXPECT_NEAR(DoubleCentre(shown.top, shown.bottom), DoubleCentre(main.top, main.bottom), 2);
        }
    }
}

TEST_F(DialogPlacement, ADialogOverAWindowHalfOffTheScreenStaysInsideTheWorkArea) {
    for (const OpenedDialog& opened : Dialogs) {
        SCOPED_TRACE(opened.name);
        Open(MainWindowPlace::HalfOffTheLeftEdge);
        RECT main{};
        GetWindowRect(dialog->Window(), &main);
        const RECT work = WorkArea(dialog->Window());
        ASSERT_LT(main.left, work.left);
        const RECT shown = OpenedBy(opened);
        ASSERT_GT(shown.right - shown.left, 0);
        // Centred, it would begin left of the work area; it moves right just far enough.
        EXPECT_EQ(shown.left, work.left);
        EXPECT_NEAR(DoubleCentre(shown.top, shown.bottom), DoubleCentre(main.top, main.bottom), 2);
    }
}

} // namespace
