/*
 * Opens the real main window inside the test process and compares its layout, start state,
 * distance input and closing behaviour with tables of expected values. A test first writes a
 * settings file and points the global settingsPath at it, then creates the window, and from there
 * drives it with window messages or by setting its catalogue directly. One table of controls
 * serves both the layout test and the resizing test, which work out expected edges by the same
 * anchor rules. The session end tests reuse the window fixture and add a folder with picture files
 * on disk.
 */
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/status_room.h"
#include "tests/support/window_geometry.h"

namespace {

// The real main window, watched from outside: what its caption and status texts were when its
// initialisation began and at the moment it was first shown.
class WatchedMainDialog : public MainDialog {
public:
    std::string captionAtInit;
    bool shown = false;
    std::string positionWhenShown;
    std::string selectionWhenShown;

protected:
    // The caption is read before the base class initialises, so it is the one the template gave
    // and not one set by that code.
    bool OnInitDialog() override {
        captionAtInit = platform::ReadWindowText(Window());
        return MainDialog::OnInitDialog();
    }

    // A window can become visible through ShowWindow, which sends WM_SHOWWINDOW, or through
    // SetWindowPos with SWP_SHOWWINDOW, which announces itself in WM_WINDOWPOSCHANGING. Whichever
    // comes first counts. The texts are read before the message goes on to the base class, so a
    // handler that filled them in only at showing time would be caught.
    bool OnMessage(framework::WindowMessage& message) override {
        const bool showing = (message.id == WM_SHOWWINDOW && message.wParam) ||
                             (message.id == WM_WINDOWPOSCHANGING &&
                              (reinterpret_cast<WINDOWPOS*>(message.lParam)->flags & SWP_SHOWWINDOW));
        // Later showings must not overwrite the texts of the first one.
        if (showing && !shown) {
            shown = true;
            positionWhenShown = platform::ReadWindowText(Item(IDC_POSITION));
            selectionWhenShown = platform::ReadWindowText(Item(IDC_SELECTION));
        }
        return MainDialog::OnMessage(message);
    }
};

// GetTempPathW ends its result with a backslash, so callers append a file name without a
// separator.
std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

class MainWindowTest : public ::testing::Test {
protected:
    // Call this before the window is created, since the start state comes from the file.
    // settingsPath is global and keeps its value after the test, so a test has to choose its own
    // settings. A failed assertion here returns from this helper only; the test that called it
    // runs on.
    void UseSettings(const std::string& contents) {
        const std::string path = TempFolder() + "main_window_test.ini";
        settingsPath = platform::SystemPath(path);
        platform::FilePtr file = platform::OpenFile(path, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(contents.data(), 1, contents.size(), file.get());
    }
    // The file name differs from the one UseSettings writes, and the file is deleted in case it
    // exists, so the window finds no settings at all.
    void UseNoSettings() {
        settingsPath = platform::SystemPath(TempFolder() + "main_window_test_missing.ini");
        DeleteFileW(settingsPath.Native().c_str());
    }
    // The window at its template size, so that positions can be compared with the template.
    std::unique_ptr<WatchedMainDialog> OpenAtTemplateSize() {
        UseSettings("[data]\r\nbMaxScreen=0\r\n");
        return Open();
    }
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns the dialog. The caller owns the window through the pointer.
    std::unique_ptr<WatchedMainDialog> Open() {
        auto dialog = std::make_unique<WatchedMainDialog>();
        EXPECT_TRUE(dialog->Create());
        EXPECT_NE(dialog->Window(), nullptr);
        return dialog;
    }
};

// Window class names compare without regard to case, and the system reports them as registered,
// such as "Button". Upper case gives one form to compare with.
std::wstring UpperClass(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    std::wstring upper = name;
    for (wchar_t& c : upper)
        c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// The first four kinds share the window class BUTTON and differ only in style bits; BlackFrame and
// Text share STATIC in the same way.
enum Kind { DefaultButton, Button, FlatButton, CheckBox, BlackFrame, Edit, Text };

// What the room made for the status texts' longest counts does to a control: nothing, widens it, or
// moves it right by as much.
enum Room { Unmoved, Widened, Shifted };

// How each edge moves with the client area: not at all, with its full change, or with the change of
// its half (each half truncated).
struct ControlCase {
    int id;
    Kind kind;
    // Null where the text depends on settings or pictures; the layout test then leaves the text
    // unchecked.
    const wchar_t* text;
    // In dialog units, as in the template; DialogUnits turns them into pixels for the window's
    // font.
    int x, y, width, height;
    Shift left, top, right, bottom;
    Room room;
};

// In template order, which is also the tab order.
const ControlCase MainWindowControls[] = {
    {IDOK, DefaultButton, L"コピー＆終了", 262, 271, 50, 15, Full, Full, Full, Full, Unmoved},
    {IDC_PREVIOUS, FlatButton, L"前", 83, 272, 22, 15, Stays, Full, Stays, Full, Shifted},
    {IDC_NEXT, FlatButton, L"次", 113, 272, 22, 15, Stays, Full, Stays, Full, Shifted},
    {IDC_SELECTED_ONLY, CheckBox, L"選択画像のみ表示", 174, 274, 71, 12, Stays, Full, Stays, Full, Shifted},
    {IDC_PICTURE_FRAME, BlackFrame, L"", 13, 9, 220, 256, Stays, Stays, Full, Full, Unmoved},
    {IDC_FIRST, FlatButton, L"先頭", 55, 272, 22, 15, Stays, Full, Stays, Full, Shifted},
    {IDC_LAST, FlatButton, L"最後", 142, 272, 22, 15, Stays, Full, Stays, Full, Shifted},
    {IDC_DISTANCE, Edit, nullptr, 271, 225, 31, 15, Full, Half, Full, Half, Unmoved},
    {IDC_STATIC, Text, L"瞳孔間距離：", 253, 207, 41, 12, Full, Half, Full, Half, Unmoved},
    {IDC_DISTANCE_UNIT, Text, L"[mm]", 308, 229, 17, 12, Full, Half, Full, Half, Unmoved},
    {IDC_CLEAR_ALL, Button, L"全解除", 274, 17, 26, 17, Full, Stays, Full, Stays, Unmoved},
    {IDC_RELOAD, Button, L"再読込み", 270, 43, 33, 17, Full, Stays, Full, Stays, Unmoved},
    {IDC_PICK_FOLDER, Button, L"画像指定", 270, 65, 33, 17, Full, Stays, Full, Stays, Unmoved},
    {IDC_POSITION, Text, nullptr, 18, 276, 28, 10, Stays, Full, Stays, Full, Widened},
    {IDC_SELECTION, Text, nullptr, 18, 287, 28, 10, Stays, Full, Stays, Full, Widened},
    {IDC_ROTATE_LEFT, Button, L"←回転", 259, 89, 24, 18, Full, Stays, Full, Stays, Unmoved},
    {IDC_ROTATE_RIGHT, Button, L"→回転", 294, 89, 24, 18, Full, Stays, Full, Stays, Unmoved},
    {IDC_MARK_PUPILS, Button, L"瞳孔指定", 270, 187, 33, 17, Full, Half, Full, Half, Unmoved},
    {IDC_SELECT_ALL, Button, L"全選択", 241, 17, 26, 17, Full, Stays, Full, Stays, Unmoved},
    {IDC_INVERT, Button, L"反転", 307, 17, 26, 17, Full, Stays, Full, Stays, Unmoved},
    {IDC_SHOOTING_INFO, Button, L"撮影情報", 270, 115, 33, 17, Full, Stays, Full, Stays, Unmoved},
};

// Cuts the id to 16 bits, so that an id of -1, the usual value of IDC_STATIC, is looked up as
// 0xFFFF. The tab order check cuts both sides in the same way.
HWND Control(const MainDialog& dialog, int id) { return dialog.Item(id & 0xFFFF); }

// Where a control of the template stands once the room is made, the window still at its smallest.
RECT TemplatePlace(HWND window, const ControlCase& c, const StatusRoom& room) {
    RECT place = DialogUnits(window, c.x, c.y, c.width, c.height);
    const int templateWidth = DialogUnits(window, 0, 0, 343, 301).right;
    // The room makes the window wider but not higher, so only left and right edges are moved. With
    // a template 600 pixels wide and a widening of 11, a Full edge moves by 11 and a Half edge by
    // 305 - 300 = 5.
    place.left += Moved(c.left, templateWidth, templateWidth + room.widening);
    place.right += Moved(c.right, templateWidth, templateWidth + room.widening);
    // A shifted control gets the shift on both edges and keeps its width; a widened one gets it on
    // the right edge alone.
    if (c.room == Shifted)
        place.left += room.shift;
    if (c.room != Unmoved)
        place.right += room.shift;
    return place;
}

void ExpectKind(HWND control, Kind kind) {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    const std::wstring className = UpperClass(control);
    switch (kind) {
    case DefaultButton:
    case Button:
    case FlatButton:
    case CheckBox: {
        EXPECT_EQ(className, L"BUTTON");
        // The button type is a number in the low bits, not a set of flags: BS_PUSHBUTTON is 0 and
        // BS_AUTOCHECKBOX (3) includes the bit of BS_DEFPUSHBUTTON (1). Only comparing the whole
        // masked value tells them apart.
        const LONG_PTR type = style & BS_TYPEMASK;
        EXPECT_EQ(type, kind == DefaultButton ? BS_DEFPUSHBUTTON
                        : kind == CheckBox    ? BS_AUTOCHECKBOX
                                              : BS_PUSHBUTTON);
        EXPECT_EQ((style & BS_FLAT) != 0, kind == FlatButton);
        EXPECT_TRUE(style & WS_TABSTOP);
        break;
    }
    case BlackFrame:
        EXPECT_EQ(className, L"STATIC");
        EXPECT_EQ(style & SS_TYPEMASK, SS_BLACKFRAME);
        break;
    case Edit:
        EXPECT_EQ(className, L"EDIT");
        EXPECT_TRUE(style & ES_AUTOHSCROLL);
        EXPECT_TRUE(style & WS_TABSTOP);
        break;
    case Text:
        EXPECT_EQ(className, L"STATIC");
        // SS_LEFT is 0, so it too can only be recognised by comparing the masked type.
        EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
        EXPECT_FALSE(style & WS_TABSTOP);
        break;
    }
    // This is the control's own style bit, unlike IsWindowVisible, which also depends on the
    // parent.
    EXPECT_TRUE(style & WS_VISIBLE);
}

TEST_F(MainWindowTest, TemplateHoldsEveryControlWhereItBelongs) {
    auto dialog = OpenAtTemplateSize();
    HWND window = dialog->Window();
    const StatusRoom room = RoomOfStatusTexts(dialog->Window());
    // A negative shift would mean that the status texts were given less room than in the template.
    EXPECT_GE(room.shift, 0);

    for (const ControlCase& c : MainWindowControls) {
        SCOPED_TRACE(::testing::Message() << "control " << c.id);
        HWND control = Control(*dialog, c.id);
        // The checks that follow need a real control, so a missing one ends the test here.
        ASSERT_NE(control, nullptr);
        ExpectKind(control, c.kind);
        if (c.text) {
            wchar_t text[64] = {};
            GetWindowTextW(control, text, 64);
            EXPECT_STREQ(text, c.text);
        }
        EXPECT_TRUE(SameRect(RectInClient(window, control), TemplatePlace(window, c, room)));
    }

    // Tab order is the order of the children, which must be the template's.
    std::vector<int> order;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        order.push_back(GetDlgCtrlID(child) & 0xFFFF);
    // The count catches a control that the table does not know, and stops the loop below from
    // reading past the table's end.
    ASSERT_EQ(order.size(), std::size(MainWindowControls));
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i], MainWindowControls[i].id & 0xFFFF) << "place " << i;
}

TEST_F(MainWindowTest, WindowIsTheTemplatesCaptionFrameAndFont) {
    auto dialog = OpenAtTemplateSize();
    HWND window = dialog->Window();
    EXPECT_EQ(dialog->captionAtInit, platform::Narrow(L"画像ローダー"));

    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR framing[] = {WS_POPUP, WS_VISIBLE, WS_CAPTION, WS_SYSMENU, WS_MAXIMIZEBOX, DS_MODALFRAME};
    // Compared with the wanted value, not with zero, because WS_CAPTION is made of two bits and
    // one of them alone would be no caption.
    for (LONG_PTR wanted : framing)
        EXPECT_EQ(style & wanted, wanted) << std::hex << wanted;
    // Resizing goes through the grip, not through a sizing border.
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & WS_MINIMIZEBOX, 0);

    const RECT whole = DialogUnits(window, 0, 0, 343, 301);
    const SIZE client = ClientSize(window);
    EXPECT_EQ(client.cx, whole.right + RoomOfStatusTexts(dialog->Window()).widening);
    EXPECT_EQ(client.cy, whole.bottom);
    // Centred on the work area at that size (twice the centres, so that "within a pixel" needs no
    // rounding).
    RECT outer{};
    GetWindowRect(window, &outer);
    MONITORINFO monitor{};
    // GetMonitorInfoW needs the structure's size filled in beforehand, otherwise it fails and the
    // work area stays zero.
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_NEAR(outer.left + outer.right, monitor.rcWork.left + monitor.rcWork.right, 2);
    EXPECT_NEAR(outer.top + outer.bottom, monitor.rcWork.top + monitor.rcWork.bottom, 2);

    LOGFONTW font{};
    // The font belongs to the dialog and must not be deleted here.
    ASSERT_NE(
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof(font), &font), 0);
    EXPECT_STREQ(font.lfFaceName, L"ＭＳ Ｐゴシック");
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. Nine points give
    // -12 at 96 dots per inch and -18 at 144.
    EXPECT_EQ(font.lfHeight, -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
}

// When missing is set, settings is ignored and no file exists; otherwise settings is the whole
// content of the file.
struct StartCase {
    const char* settings;
    bool missing;
    const char* distance;
    bool maximized;
};

TEST_F(MainWindowTest, OpensWithTheDistanceAndSizeTheSettingsGive) {
    const StartCase cases[] = {
        {"", true, "50.0", true},
        {"[data]\r\nbMaxScreen=0\r\npd=63.5\r\n", false, "63.5", false},
        {"[data]\r\npd=58\r\n", false, "58", true},
        {"[data]\r\nbMaxScreen=2\r\n", false, "50.0", true},
        {"[data]\r\nbMaxScreen=-1\r\n", false, "50.0", true},
        {"[data]\r\nbMaxScreen=no\r\n", false, "50.0", false},
        {"[other]\r\nbMaxScreen=0\r\npd=70\r\n", false, "50.0", true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.missing ? "no settings file" : c.settings);
        if (c.missing)
            UseNoSettings();
        else
            UseSettings(c.settings);
        auto dialog = Open();
        HWND window = dialog->Window();
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), c.distance);
        EXPECT_EQ(IsZoomed(window) != 0, c.maximized);
        // The client size of a maximized window depends on the screen, so only the other cases are
        // compared with the template.
        if (c.maximized)
            continue;
        const RECT whole = DialogUnits(window, 0, 0, 343, 301);
        const SIZE client = ClientSize(window);
        EXPECT_EQ(client.cx, whole.right + RoomOfStatusTexts(dialog->Window()).widening);
        EXPECT_EQ(client.cy, whole.bottom);
    }
}

// Compares distances to the client edges rather than positions. The widening for the status texts
// needs no mention here: edges that follow the full width keep their distance to the right side
// whatever the width is.
TEST_F(MainWindowTest, MaximizedAtStartTheControlsKeepTheirPlacesToTheEdges) {
    UseNoSettings();
    auto dialog = Open();
    HWND window = dialog->Window();
    ASSERT_TRUE(IsZoomed(window));
    const SIZE client = ClientSize(window);
    const RECT whole = DialogUnits(window, 0, 0, 343, 301);
    // If the screen gave no more width than the template, the equalities below would prove little.
    ASSERT_GT(client.cx, whole.right);

    const RECT finish = RectInClient(window, dialog->Item(IDOK));
    const RECT finishInTemplate = DialogUnits(window, 262, 271, 50, 15);
    EXPECT_EQ(client.cx - finish.right, whole.right - finishInTemplate.right);
    EXPECT_EQ(client.cy - finish.bottom, whole.bottom - finishInTemplate.bottom);
    const RECT frame = RectInClient(window, dialog->Item(IDC_PICTURE_FRAME));
    const RECT frameInTemplate = DialogUnits(window, 13, 9, 220, 256);
    EXPECT_EQ(frame.left, frameInTemplate.left);
    EXPECT_EQ(frame.top, frameInTemplate.top);
    EXPECT_EQ(client.cx - frame.right, whole.right - frameInTemplate.right);
    EXPECT_EQ(client.cy - frame.bottom, whole.bottom - frameInTemplate.bottom);
}

// The places measured at the start are the base, so this test depends on the anchors and not on
// the template's numbers. Every expected place is worked out from the start size, so rounding
// cannot add up over the steps.
TEST_F(MainWindowTest, ResizingKeepsEveryControlAtItsAnchors) {
    auto dialog = OpenAtTemplateSize();
    HWND window = dialog->Window();
    std::vector<RECT> initial;
    for (const ControlCase& c : MainWindowControls)
        initial.push_back(RectInClient(window, Control(*dialog, c.id)));
    const SIZE start = ClientSize(window);

    // Each change applies to the size the last one left. Together they stand at 121, 64 and 0
    // pixels wider and 81, 114 and 0 higher than at the start, so the window never has to go below
    // its smallest size. The odd numbers bring out the rounding of halves.
    const POINT changes[] = {{121, 81}, {-57, 33}, {-64, -114}};
    for (const POINT& change : changes) {
        ResizeBy(window, change.x, change.y);
        const SIZE now = ClientSize(window);
        for (size_t i = 0; i < std::size(MainWindowControls); ++i) {
            const ControlCase& c = MainWindowControls[i];
            SCOPED_TRACE(::testing::Message()
                         << "control " << c.id << " at client " << now.cx << "x" << now.cy);
            RECT expected = initial[i];
            // A half edge moves by the difference of two truncated halves, not by half the
            // difference. From 601 to 722 pixels that is 361 - 300 = 61, where half of 121 would
            // give 60.
            expected.left += Moved(c.left, start.cx, now.cx);
            expected.top += Moved(c.top, start.cy, now.cy);
            expected.right += Moved(c.right, start.cx, now.cx);
            expected.bottom += Moved(c.bottom, start.cy, now.cy);
            EXPECT_TRUE(SameRect(RectInClient(window, Control(*dialog, c.id)), expected));
        }
    }
}

TEST_F(MainWindowTest, TemplateSizeIsTheSmallestAndTheGripCornerSizes) {
    auto dialog = OpenAtTemplateSize();
    HWND window = dialog->Window();
    RECT outer{};
    GetWindowRect(window, &outer);
    // The window is enlarged first, so that a limit taken from the current size instead of the
    // initial one would fail.
    ResizeBy(window, 100, 100);

    MINMAXINFO info{};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);

    const SIZE client = ClientSize(window);
    // The corner reports HTBOTTOMRIGHT, which lets the system size the window although it has no
    // sizing border. With a scroll bar width of 17, the second point lies 19 pixels from the right
    // edge, outside the grip, and must be plain client area.
    EXPECT_EQ(HitTest(window, {client.cx - 2, client.cy - 2}), HTBOTTOMRIGHT);
    EXPECT_EQ(HitTest(window, {client.cx - GetSystemMetrics(SM_CXVSCROLL) - 2, client.cy - 2}), HTCLIENT);
}

TEST_F(MainWindowTest, StatusTextsAreWrittenBeforeTheWindowIsFirstShown) {
    auto dialog = OpenAtTemplateSize();
    ASSERT_TRUE(dialog->shown);
    EXPECT_NE(dialog->positionWhenShown, "xx/192");
    EXPECT_NE(dialog->selectionWhenShown, "xx/192");
    EXPECT_EQ(dialog->positionWhenShown, dialog->positionText);
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // text begins with the prefix.
    EXPECT_EQ(dialog->selectionWhenShown.rfind(platform::Narrow(L"選択: "), 0), 0u);
}

TEST_F(MainWindowTest, CarriesItsIconInTheTitleAndWhenDragged) {
    auto dialog = OpenAtTemplateSize();
    HWND window = dialog->Window();
    ASSERT_NE(dialog->icon, nullptr);
    // The big icon must be the very handle the dialog holds, while for the small one any icon will
    // do.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)), dialog->icon);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(window, WM_QUERYDRAGICON, 0, 0)), dialog->icon);
}

// typed goes into the distance box; stored is what the current picture's pd must hold afterwards.
struct DistanceCase {
    const wchar_t* typed;
    double stored;
};

TEST_F(MainWindowTest, StoreDistanceKeepsTheNumberTheTypedTextBeginsWith) {
    auto dialog = OpenAtTemplateSize();
    const DistanceCase cases[] = {
        {L"63.5abc", 63.5}, {L"abc", 0.0},    {L"", 0.0},   {L"  61.25", 61.25},
        {L"-2", -2.0},      {L"6e1mm", 60.0}, {L"ｘ", 0.0},
        // As a Japanese input method types them.
        {L"６２．５", 62.5}, {L"－２", -2.0},  {L"　６１．２５ｍｍ", 61.25},
        // Words the C library reads as numbers that are none: no distance was typed.
        {L"nan", 0.0},       {L"INF", 0.0},    {L"-infinity", 0.0}, {L"1e999", 0.0},
    };
    // One picture is needed, since without pictures StoreDistance has no entry to write to.
    ImageEntry picture;
    picture.SetPath("C:\\x.jpg");
    dialog->catalogue.Fill({picture});
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(platform::Narrow(c.typed));
        // A value that no case expects, so a result of 0.0 proves that zero was stored and not
        // that nothing happened.
        dialog->catalogue.CurrentEntry().pd = 99.0;
        SetWindowTextW(dialog->Item(IDC_DISTANCE), c.typed);
        dialog->StoreDistance();
        // The text is kept exactly as typed, full-width characters and trailing letters included;
        // only the number is interpreted.
        EXPECT_EQ(dialog->pdText, platform::Narrow(c.typed));
        EXPECT_DOUBLE_EQ(dialog->catalogue.CurrentEntry().pd, c.stored);
    }
}

TEST_F(MainWindowTest, StoreDistanceReadsTheControlsButStoresNothingWithoutPictures) {
    auto dialog = OpenAtTemplateSize();
    dialog->catalogue.Fill(std::vector<ImageEntry>{});
    ASSERT_EQ(dialog->catalogue.count, 0);
    SetWindowTextW(dialog->Item(IDC_DISTANCE), L"63.5");
    // BM_SETCHECK sends no click notification to the dialog, so showSelectedOnly can only have
    // been read from the box by StoreDistance.
    SendMessageW(dialog->Item(IDC_SELECTED_ONLY), BM_SETCHECK, BST_CHECKED, 0);
    dialog->StoreDistance();
    EXPECT_EQ(dialog->pdText, "63.5");
    EXPECT_EQ(dialog->showSelectedOnly, 1);
    // CurrentEntry can be called on an empty catalogue too, and its distance must still be zero.
    EXPECT_DOUBLE_EQ(dialog->catalogue.CurrentEntry().pd, 0.0);
}

// selected holds one flag for each picture; closes also tells whether the information file must
// have been written.
struct ClosingCase {
    const char* library;
    std::vector<int> selected;
    bool closes;
};

// Without a library to file them into, selected pictures would be lost by closing: the window stays,
// silently, and writes nothing. Otherwise it stores the state of the pictures in their folder and ends.
TEST_F(MainWindowTest, ClosingIsRefusedWhileSelectedPicturesHaveNoLibrary) {
    const ClosingCase cases[] = {
        {"", {1, 1}, false},
        {"", {0, 1}, false},
        {"", {0, 0}, true},
        {"D:\\library", {1, 0}, true},
    };
    const std::string folder = TempFolder() + "main_window_closing";
    CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
    const std::string infoPath = folder + "\\_imageloader.txt";
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "library '" << c.library << "', selected " << c.selected[0]
                                          << c.selected[1]);
        // Removes the file of the previous case, so that finding one afterwards means this case
        // wrote it.
        DeleteFileW(platform::Widen(infoPath).c_str());
        UseSettings(std::string("[data]\r\nbMaxScreen=0\r\nimageLibrary=") + c.library + "\r\n");
        auto dialog = Open();
        std::vector<ImageEntry> pictures(c.selected.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            // The pictures exist only as paths in the catalogue; no image file is created in the
            // folder.
            pictures[i].SetPath(folder + "\\" + std::to_string(i) + ".jpg");
            pictures[i].selected = c.selected[i];
        }
        dialog->catalogue.Fill(pictures);

        // The close box: the dialog manager answers it with a posted cancel command.
        SendMessageW(dialog->Window(), WM_CLOSE, 0, 0);
        MSG message;
        // No modal loop runs in this test, so the posted command has to be fetched and dispatched
        // here before the result can be checked.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        EXPECT_EQ(dialog->Window() == nullptr, c.closes);
        std::string written;
        const bool saved = platform::ReadWholeFile(infoPath, written);
        EXPECT_EQ(saved, c.closes);
        if (saved) {
            // Each line holds name, rotation, selection and an empty last field. For the flags 1
            // and 0 the lines are "0.jpg,0,1," and "1.jpg,0,0,".
            const std::string expected = std::string("// image loader information file\r\n2\r\n0.jpg,0,") +
                                         std::to_string(c.selected[0]) + ",\r\n1.jpg,0," +
                                         std::to_string(c.selected[1]) + ",\r\n";
            EXPECT_EQ(written, expected);
        }
    }
    // The file goes first because RemoveDirectoryW only removes an empty folder.
    DeleteFileW(platform::Widen(infoPath).c_str());
    RemoveDirectoryW(platform::Widen(folder).c_str());
}

TEST_F(MainWindowTest, TakesNoInputMethodComposition) {
    auto dialog = OpenAtTemplateSize();
    // A window of the same thread that was left alone shows whether this system gives windows an
    // input context at all; where it gives none, the check below could not tell.
    HWND reference = CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 10, 10, dialog->Window(), nullptr,
                                     nullptr, nullptr);
    HIMC referenceContext = ImmGetContext(reference);
    if (referenceContext)
        ImmReleaseContext(reference, referenceContext);
    DestroyWindow(reference);
    if (!referenceContext)
        GTEST_SKIP() << "no input method context on this system";
    // The window, the distance box, and a button as one of the controls that keys are pressed over.
    for (HWND window : {dialog->Window(), dialog->Item(IDC_DISTANCE), dialog->Item(IDC_NEXT)}) {
        HIMC context = ImmGetContext(window);
        EXPECT_EQ(context, nullptr);
        if (context)
            ImmReleaseContext(window, context);
    }
}

// Adds a folder with two empty picture files, and a catalogue state that an ordinary close would
// refuse to leave.
class SessionEnd : public MainWindowTest {
protected:
    void SetUp() override {
        folder = TempFolder() + "session_end_test";
        CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
        infoPath = folder + "\\_imageloader.txt";
        // An information file left by an earlier run would make the test that expects none fail.
        DeleteFileW(platform::Widen(infoPath).c_str());
        for (const char* name : {"a.jpg", "b.jpg"}) {
            platform::FilePtr file = platform::OpenFile(folder + "\\" + name, "wb");
            ASSERT_NE(file, nullptr);
            ImageEntry picture;
            picture.SetPath(folder + "\\" + name);
            pictures.push_back(picture);
        }
        // A selection without an image library: closing the window would be refused.
        UseSettings("[data]\r\nbMaxScreen=0\r\n");
    }
    void TearDown() override {
        for (const char* name : {"a.jpg", "b.jpg", "_imageloader.txt"})
            DeleteFileW(platform::Widen(folder + "\\" + name).c_str());
        RemoveDirectoryW(platform::Widen(folder).c_str());
    }

    // The second picture is current, selected and turned by 90 degrees. The distance stands only
    // in its box, so it reaches the entry only if the window stores it while the session ends.
    std::unique_ptr<WatchedMainDialog> OpenOnTheFolder() {
        auto dialog = Open();
        dialog->catalogue.Fill(pictures);
        dialog->catalogue.entries[1].selected = 1;
        dialog->catalogue.entries[1].rotation = 90;
        dialog->catalogue.current = 1;
        SetWindowTextW(dialog->Item(IDC_DISTANCE), L"63.5");
        return dialog;
    }

    std::string folder;
    std::string infoPath;
    std::vector<ImageEntry> pictures;
};

TEST_F(SessionEnd, SavesTheFoldersStateAsClosingWouldWithoutAskingOrRefusing) {
    auto dialog = OpenOnTheFolder();
    HWND window = dialog->Window();
    // The two messages come in the system's order: first the question, which must be answered with
    // TRUE, then the notice whose wParam says that the session really ends.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile(infoPath, written));
    EXPECT_EQ(written, "// image loader information file\r\n2\r\na.jpg,0,0,\r\nb.jpg,90,1,\r\n");
    // The distance does not appear in the file's lines, so it is checked in the catalogue entry.
    EXPECT_DOUBLE_EQ(dialog->catalogue.CurrentEntry().pd, 63.5);
    // The window stays until the system ends the process.
    EXPECT_TRUE(IsWindow(window));
}

// After the question, a wParam of FALSE means that the session goes on. Neither message may write
// the file, which SetUp made sure was absent.
TEST_F(SessionEnd, ASessionEndThatIsCalledOffSavesNothing) {
    auto dialog = OpenOnTheFolder();
    SendMessageW(dialog->Window(), WM_QUERYENDSESSION, 0, 0);
    SendMessageW(dialog->Window(), WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(GetFileAttributesW(platform::Widen(infoPath).c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
