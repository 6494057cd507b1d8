#include <windows.h>

#include <gtest/gtest.h>

#include "dialog_test_resource.h"
#include "framework/dialog.h"

namespace {

RECT WorkArea() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// A visible window of its own for the dialogs to belong to, at a place the test chooses.
class OwnerWindow {
public:
    explicit OwnerWindow(const RECT& place)
        : window(CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr)) {}
    ~OwnerWindow() { DestroyWindow(window); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND window;
};

// Where the dialog of a template stands once created, owned by owner (or by nobody).
RECT PlaceOf(int templateId, HWND owner) {
    framework::Dialog dialog(templateId, owner);
    EXPECT_TRUE(dialog.Create());
    RECT place{};
    GetWindowRect(dialog.Window(), &place);
    return place;
}

int DoubleCentre(LONG from, LONG to) { return static_cast<int>(from + to); }

TEST(DialogPlacement, WithoutAPositionOfItsOwnADialogStandsCentredOverItsOwner) {
    const RECT work = WorkArea();
    const OwnerWindow owner({work.left + 50, work.top + 40, work.left + 650, work.top + 440});
    for (const int templateId : {IDD_FRAMEWORK_TEST, IDD_PLACEMENT_PLAIN}) {
        SCOPED_TRACE(templateId);
        const RECT place = PlaceOf(templateId, owner.window);
        EXPECT_NEAR(DoubleCentre(place.left, place.right), 2 * work.left + 700, 1);
        EXPECT_NEAR(DoubleCentre(place.top, place.bottom), 2 * work.top + 480, 1);
    }
    // Without an owner it stands in the middle of the work area.
    const RECT alone = PlaceOf(IDD_PLACEMENT_PLAIN, nullptr);
    EXPECT_NEAR(DoubleCentre(alone.left, alone.right), DoubleCentre(work.left, work.right), 1);
    EXPECT_NEAR(DoubleCentre(alone.top, alone.bottom), DoubleCentre(work.top, work.bottom), 1);
}

TEST(DialogPlacement, OverAnOwnerAtTheWorkAreasCornerItStaysInside) {
    const RECT work = WorkArea();
    const OwnerWindow owner({work.right - 100, work.bottom - 60, work.right + 100, work.bottom + 60});
    const RECT place = PlaceOf(IDD_FRAMEWORK_TEST, owner.window);
    EXPECT_EQ(place.right, work.right);
    EXPECT_EQ(place.bottom, work.bottom);
}

TEST(DialogPlacement, ATemplateThatGivesAPositionKeepsIt) {
    const RECT work = WorkArea();
    const OwnerWindow owner({work.left + 50, work.top + 40, work.left + 650, work.top + 440});
    const RECT absolute = PlaceOf(IDD_PLACEMENT_ABSOLUTE, owner.window);
    EXPECT_EQ(absolute.left, 0);
    EXPECT_EQ(absolute.top, 0);

    framework::Dialog dialog(IDD_PLACEMENT_AT_POSITION, owner.window);
    ASSERT_TRUE(dialog.Create());
    // The template places the dialog's client area, in its own dialog units.
    RECT units{30, 20, 0, 0};
    MapDialogRect(dialog.Window(), &units);
    POINT expected{units.left, units.top};
    ClientToScreen(owner.window, &expected);
    POINT client{0, 0};
    ClientToScreen(dialog.Window(), &client);
    EXPECT_EQ(client.x, expected.x);
    EXPECT_EQ(client.y, expected.y);
}

} // namespace
