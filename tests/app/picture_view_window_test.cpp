/*
 * Drives a real main dialog through synthetic keys, button clicks, mouse presses and wheel turns,
 * then checks the catalogue's state, the control texts, the caption and the pixels on screen. The
 * JPEG originals are encoded once for the suite and copied into a fresh folder for each test,
 * because some tests delete, overwrite or lock their pictures. A test calls Load first, which
 * fills the catalogue and refreshes the view, and then sends its input through the helpers. Those
 * helpers send messages synchronously and end with UpdateWindow, so the checks that follow see
 * finished handling and painting.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "catalogue/info_file.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/message_box_answer.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/window_geometry.h"

namespace {

// The wheel cases load all twenty, which leaves room for a jump of ten from index 2 to index 12.
// Load must not be given a larger count, since no files exist beyond p19.jpg.
const int PictureCount = 20;

// The main window on a folder of small quadrant pictures p00.jpg to p19.jpg, driven with the
// messages a user's keys, clicks and wheel send.
class PictureWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The member ole belongs to a test object and none exists yet, so the suite's set-up holds
        // its own instance while it writes the pictures.
        const OleForTest ole;
        originals = fixture::FreshFolder("picture_window_originals");
        // The 4:3 shape matters later: one test expects the fitted picture to leave room above it
        // in the frame, another expects a turned picture to be taller than wide.
        for (int i = 0; i < PictureCount; ++i)
            ASSERT_TRUE(WriteQuadrantJpeg(originals + "\\" + Name(i), 64, 48, DistinctQuadrants));
    }
    static void TearDownTestSuite() { fixture::RemoveTree(originals); }

    // Drives, settings and pictures are put in place before the dialog is constructed and created,
    // so that whatever it reads on starting up is already the test's own.
    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        folder = fixture::FreshFolder("picture_window");
        for (int i = 0; i < PictureCount; ++i)
            CopyFileW(platform::Widen(originals + "\\" + Name(i)).c_str(), platform::Widen(Path(i)).c_str(), FALSE);
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
    }
    // The dialog goes first, so it is no longer using the folder when that is removed. The
    // attributes are then reset because one test makes a picture read-only, and Windows refuses to
    // delete such a file. For pictures a test has deleted the call simply fails, and its result is
    // ignored.
    void TearDown() override {
        dialog.reset();
        for (int i = 0; i < PictureCount; ++i)
            SetFileAttributesW(platform::Widen(Path(i)).c_str(), FILE_ATTRIBUTE_NORMAL);
        fixture::RemoveTree(folder);
    }

    // Two digits with a leading zero keep the order by name equal to the order by index: 3 gives
    // p03.jpg and 12 gives p12.jpg.
    static std::string Name(int i) {
        char name[16];
        std::snprintf(name, sizeof(name), "p%02d.jpg", i);
        return name;
    }
    std::string Path(int i) const { return folder + "\\" + Name(i); }

    // count pictures, selected where the pattern has an 'x', the current one at current.
    void Load(int count, const std::string& selected, int current) {
        std::vector<ImageEntry> entries(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            entries[static_cast<size_t>(i)].SetPath(Path(i));
            // A pattern shorter than count leaves the rest unselected: "x" with five pictures
            // selects index 0 alone. Characters beyond count are not looked at.
            entries[static_cast<size_t>(i)].selected = i < static_cast<int>(selected.size()) && selected[i] == 'x';
        }
        dialog->catalogue.Fill(std::move(entries));
        // The index is written straight into the catalogue without a range check, so the caller
        // must pass one below count, or 0 for an empty catalogue.
        dialog->catalogue.current = current;
        // Writing the catalogue's fields does not by itself bring the window up to date, so the
        // refresh has to follow both assignments.
        dialog->RefreshCurrentImage();
        UpdateWindow(dialog->Window());
    }

    HWND Window() const { return dialog->Window(); }
    std::string Text(int id) const { return platform::ReadWindowText(dialog->Item(id)); }
    std::string Caption() const { return platform::ReadWindowText(Window()); }

    // A key pressed while a button has the focus, as the dialog's message loop hands it on.
    bool PressKey(UINT key, int focusedId = IDC_NEXT) {
        // The message is handed directly to PreTranslateMessage instead of being posted, so no
        // message loop has to run. A key it does not consume goes no further here; the caller
        // learns of it from the return value.
        SetFocus(dialog->Item(focusedId));
        MSG message{dialog->Item(focusedId), WM_KEYDOWN, key, 0, 0, {0, 0}};
        const bool consumed = dialog->PreTranslateMessage(message);
        UpdateWindow(Window());
        return consumed;
    }
    void Click(int id) {
        // BM_CLICK makes the button act as if pressed and released, and the dialog gets its
        // BN_CLICKED notification before SendMessageW returns.
        SendMessageW(dialog->Item(id), BM_CLICK, 0, 0);
        UpdateWindow(Window());
    }
    // Takes client coordinates and sends the press without a release, so what the tests see is the
    // reaction to the button going down.
    void ClickAt(int x, int y) {
        SendMessageW(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        UpdateWindow(Window());
    }
    // The centre is computed from hitRect at the moment of the call, so it follows the picture
    // after a resize, a turn or a change of picture.
    void ClickPicture() {
        const Rect& hit = dialog->hitRect;
        ClickAt((hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2);
    }
    // Ctrl is reported in two ways, as MK_CONTROL in the message and as a pressed key in the
    // thread's keyboard state, so it is seen whichever one a handler asks. The delta travels in
    // the high word: -120 is stored as 0xFF88 and reads back as -120 when taken as a signed 16-bit
    // value.
    void Wheel(int delta, bool control) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(control ? MK_CONTROL : 0, delta), 0);
        // Ctrl is released again, or the keys and wheel turns that follow in the same thread would
        // appear to be pressed with it.
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        UpdateWindow(Window());
    }
    // Reads the window's own surface in client coordinates, so it reports what has been painted so
    // far. GetPixel gives CLR_INVALID for a point outside the visible part of the window.
    COLORREF PixelAt(int x, int y) const {
        HDC dc = GetDC(Window());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(Window(), dc);
        return colour;
    }
    RECT Frame() const { return RectInClient(Window(), dialog->Item(IDC_PICTURE_FRAME)); }

    // Declared before dialog, so it is destroyed after it: members go in reverse order of
    // declaration.
    OleForTest ole;
    // Shared by all tests of the suite and only read by them; the tests change their copies in
    // folder instead.
    static inline std::string originals;
    std::string folder;
    std::unique_ptr<MainDialog> dialog;
};

enum ActionKind { Key, Command, CheckBox, WheelUp, WheelDown, CtrlWheelUp, CtrlWheelDown, ClickInside, ClickOutside };

// The default value lets the table write {CheckBox} or {WheelUp} alone; value is read for Key, as
// a virtual key code, and for Command, as a control id.
struct Action {
    ActionKind kind;
    int value = 0;
};

// The selection text is wide because it holds Japanese characters, and it is narrowed before the
// comparison. With a count of 0 the caption check expects the program's title instead of a path.
struct NavigationCase {
    const char* name;
    int count;
    const char* selected;
    int current;
    std::vector<Action> actions;
    int expectedCurrent;
    const char* position;
    const wchar_t* selection;
};

TEST_F(PictureWindow, CommandsKeysAndTheWheelMoveAsTheirRulesSay) {
    // The selection text has two forms. Normally it is the number of selected pictures; with
    // selected only on, it is the current picture's place among the selected ones and their
    // number. With "x.x.x" and index 2 current, that is 2/3. The tie case has pictures 2 and 6
    // selected around index 4, both two steps away, and ends on 6; from index 3 the distances are
    // 1 and 3, so it ends on 2.
    const NavigationCase cases[] = {
        {"next on the last stays", 5, "", 4, {{Command, IDC_NEXT}}, 4, "5/5", L"選択: 0"},
        {"previous on the first stays", 5, "", 0, {{Command, IDC_PREVIOUS}}, 0, "1/5", L"選択: 0"},
        {"N", 5, "", 1, {{Key, 'N'}}, 2, "3/5", L"選択: 0"},
        {"Enter on a button goes on", 5, "", 1, {{Key, VK_RETURN}}, 2, "3/5", L"選択: 0"},
        {"Up", 5, "", 1, {{Key, VK_UP}}, 2, "3/5", L"選択: 0"},
        {"P", 5, "", 3, {{Key, 'P'}}, 2, "3/5", L"選択: 0"},
        {"Down", 5, "", 3, {{Key, VK_DOWN}}, 2, "3/5", L"選択: 0"},
        {"T and first", 5, "", 3, {{Key, 'T'}}, 0, "1/5", L"選択: 0"},
        {"B and last", 5, "", 1, {{Key, 'B'}}, 4, "5/5", L"選択: 0"},
        {"first button", 5, "", 3, {{Command, IDC_FIRST}}, 0, "1/5", L"選択: 0"},
        {"last button", 5, "", 1, {{Command, IDC_LAST}}, 4, "5/5", L"選択: 0"},
        {"Escape on a button does nothing", 5, "", 2, {{Key, VK_ESCAPE}}, 2, "3/5", L"選択: 0"},
        {"a key outside the map does nothing", 5, "", 2, {{Key, 'Q'}}, 2, "3/5", L"選択: 0"},
        // Selected only, nothing selected: next and previous stay, first and last go to the ends.
        {"selected only, none: next", 5, "", 2, {{CheckBox}, {Key, 'N'}}, 2, "3/5", L"選択: 1/0"},
        {"selected only, none: previous", 5, "", 2, {{CheckBox}, {Key, 'P'}}, 2, "3/5", L"選択: 1/0"},
        {"selected only, none: first", 5, "", 2, {{CheckBox}, {Key, 'T'}}, 0, "1/5", L"選択: 1/0"},
        {"selected only, none: last", 5, "", 2, {{CheckBox}, {Key, 'B'}}, 4, "5/5", L"選択: 1/0"},
        // Switching to selected only goes to the nearest selected picture, forwards on a tie.
        {"tie goes forward", 10, "..x...x...", 4, {{CheckBox}}, 6, "7/10", L"選択: 2/2"},
        {"nearer goes back", 10, "..x...x...", 3, {{CheckBox}}, 2, "3/10", L"選択: 1/2"},
        {"switching off snaps as well",
         10,
         "..x...x...",
         4,
         {{CheckBox}, {Key, 'N'}, {CheckBox}},
         6,
         "7/10",
         L"選択: 2"},
        {"selected only steps over the others",
         10,
         "..x...x..x",
         2,
         {{CheckBox}, {Key, 'N'}, {Key, 'N'}},
         9,
         "10/10",
         L"選択: 3/3"},
        {"second of three selected", 5, "x.x.x", 2, {{CheckBox}}, 2, "3/5", L"選択: 2/3"},
        {"Space with selected only changes nothing",
         5,
         "x.x.x",
         2,
         {{CheckBox}, {Key, VK_SPACE}},
         2,
         "3/5",
         L"選択: 2/3"},
        {"a click with selected only changes nothing",
         5,
         "x.x.x",
         2,
         {{CheckBox}, {ClickInside}},
         2,
         "3/5",
         L"選択: 2/3"},
        {"Space toggles", 5, "x", 2, {{Key, VK_SPACE}}, 2, "3/5", L"選択: 2"},
        {"Space twice", 5, "x", 2, {{Key, VK_SPACE}, {Key, VK_SPACE}}, 2, "3/5", L"選択: 1"},
        {"a click on the picture toggles", 5, "", 2, {{ClickInside}}, 2, "3/5", L"選択: 1"},
        {"a click beside the picture does not", 5, "", 2, {{ClickOutside}}, 2, "3/5", L"選択: 0"},
        {"A selects all", 5, "x", 2, {{Key, 'A'}}, 2, "3/5", L"選択: 5"},
        {"select all button", 5, "", 2, {{Command, IDC_SELECT_ALL}}, 2, "3/5", L"選択: 5"},
        {"clear all", 5, "xx.xx", 2, {{Command, IDC_CLEAR_ALL}}, 2, "3/5", L"選択: 0"},
        {"invert", 5, "xx.xx", 2, {{Command, IDC_INVERT}}, 2, "3/5", L"選択: 1"},
        // The wheel: forwards away from the user, ten at a time with Ctrl, stopping at the ends.
        {"wheel away", 20, "", 2, {{WheelUp}}, 3, "4/20", L"選択: 0"},
        {"wheel towards", 20, "", 2, {{WheelDown}}, 1, "2/20", L"選択: 0"},
        {"Ctrl wheel towards stops at the first", 20, "", 2, {{CtrlWheelDown}}, 0, "1/20", L"選択: 0"},
        {"Ctrl wheel away", 20, "", 2, {{CtrlWheelUp}}, 12, "13/20", L"選択: 0"},
        {"Ctrl wheel away stops at the last", 20, "", 15, {{CtrlWheelUp}}, 19, "20/20", L"選択: 0"},
        {"Ctrl wheel selected only", 20, "x..x.x....x", 0, {{CheckBox}, {CtrlWheelUp}}, 10, "11/20", L"選択: 4/4"},
        // Empty: every command leaves 0/0.
        {"empty: next",
         0,
         "",
         0,
         {{Key, 'N'}, {Key, 'B'}, {Key, VK_SPACE}, {Key, 'H'}, {WheelUp}},
         0,
         "0/0",
         L"選択: 0"},
        {"empty: selected only", 0, "", 0, {{CheckBox}, {Key, 'T'}}, 0, "0/0", L"選択: 1/0"},
    };
    // One dialog serves all cases, so each starts by undoing what the one before may have left.
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The check box is cleared before Load, while the old catalogue is still in place. Clicked
        // afterwards, it could move the new case's current picture away from its starting index.
        if (IsDlgButtonChecked(Window(), IDC_SELECTED_ONLY))
            Click(IDC_SELECTED_ONLY);
        Load(c.count, c.selected, c.current);
        for (const Action& action : c.actions) {
            switch (action.kind) {
            case Key:
                // Consumption is expected even of keys that do nothing, such as Q and Escape.
                // Passed on to the standard dialog handling, Escape would turn into IDCANCEL.
                EXPECT_TRUE(PressKey(static_cast<UINT>(action.value)));
                break;
            case Command:
                Click(action.value);
                break;
            case CheckBox:
                Click(IDC_SELECTED_ONLY);
                break;
            case WheelUp:
            case WheelDown:
            case CtrlWheelUp:
            case CtrlWheelDown:
                Wheel(action.kind == WheelUp || action.kind == CtrlWheelUp ? 120 : -120,
                      action.kind == CtrlWheelUp || action.kind == CtrlWheelDown);
                break;
            case ClickInside:
                ClickPicture();
                break;
            case ClickOutside:
                // Just past the right edge at half height: level with the picture, but outside
                // hitRect.
                ClickAt(dialog->hitRect.right + 1, (dialog->hitRect.top + dialog->hitRect.bottom) / 2);
                break;
            }
        }
        EXPECT_EQ(dialog->catalogue.current, c.expectedCurrent);
        EXPECT_EQ(Text(IDC_POSITION), c.position);
        EXPECT_EQ(Text(IDC_SELECTION), platform::Narrow(c.selection));
        EXPECT_EQ(Caption(), c.count > 0 ? Path(c.expectedCurrent) : "画像ローダー");
        // Escape and Enter on a button never end the dialog.
        EXPECT_TRUE(IsWindow(Window()));
    }
}

// The generation number rises by one per decode. Going from 0 to 10 through the pictures between
// them would raise it by ten, so a rise of one shows that the target alone was decoded.
TEST_F(PictureWindow, TenWheelStepsWithCtrlDecodeOnePicture) {
    Load(20, "", 2);
    const auto before = dialog->picture.Generation();
    Wheel(-120, true);
    EXPECT_EQ(dialog->catalogue.current, 0);
    EXPECT_EQ(dialog->picture.Generation(), before + 1);
    Wheel(120, true);
    EXPECT_EQ(dialog->catalogue.current, 10);
    EXPECT_EQ(dialog->picture.Generation(), before + 2);
}

TEST_F(PictureWindow, RefreshesOfTheSamePictureDoNotDecodeItAgain) {
    Load(5, "", 2);
    const auto before = dialog->picture.Generation();
    ASSERT_TRUE(dialog->picture.IsLoaded());
    // These inputs change the selection, the rotation and the window size, all of which must be
    // applied to the picture already decoded.
    PressKey(VK_SPACE);
    PressKey('H');
    Click(IDC_SELECT_ALL);
    ResizeBy(Window(), 30, 20);
    UpdateWindow(Window());
    EXPECT_EQ(dialog->picture.Generation(), before);
    // A file replaced since it was shown is shown as it is now.
    fixture::SetMinuteOffset(Path(2), 7);
    // Space stays on the same picture, so the extra decode comes from the refresh noticing the
    // changed file and not from moving to another one.
    PressKey(VK_SPACE);
    EXPECT_EQ(dialog->picture.Generation(), before + 1);
    // With the file gone, the next refresh must drop the decoded picture instead of continuing to
    // show it.
    DeleteFileW(platform::Widen(Path(2)).c_str());
    PressKey(VK_SPACE);
    EXPECT_FALSE(dialog->picture.IsLoaded());
}

// H and the left button add 90, L and the right button subtract it. Five turns give 450, two back
// give 270 and one more gives 360, which stays 360 and is not reduced to 0. The neighbouring entry
// must keep its own 0.
TEST_F(PictureWindow, TurnsAddAndSubtractNinetyWithoutWrapping) {
    Load(3, "", 1);
    for (int i = 0; i < 5; ++i)
        PressKey('H');
    EXPECT_EQ(dialog->catalogue.CurrentEntry().rotation, 450);
    Click(IDC_ROTATE_RIGHT);
    PressKey('L');
    EXPECT_EQ(dialog->catalogue.CurrentEntry().rotation, 270);
    Click(IDC_ROTATE_LEFT);
    EXPECT_EQ(dialog->catalogue.CurrentEntry().rotation, 360);
    EXPECT_EQ(dialog->catalogue.entries[0].rotation, 0);
}

// Decompression bombs among the pictures: those the decoder refuses show no picture, one it can
// decode at an eighth shows what its few bytes hold, and the picture after them shows as ever.
TEST_F(PictureWindow, BombsLeaveTheViewEmptyOrPartialAndTheNextPictureShows) {
    // The order matters: the first two land on pictures 1 and 2, which must stay empty, and the
    // third on picture 3, which must show in part. Pictures 0 and 4 remain ordinary ones.
    const char* bombs[] = {"bomb_50000.jpg", "bomb_progressive.jpg", "bomb_20000.jpg"};
    for (int i = 0; i < 3; ++i)
        fixture::WriteBytes(Path(i + 1), fixture::ReadBytes(std::string(TEST_DATA_DIR) + "/jpeg/" + bombs[i]));
    Load(5, "", 0);
    const RECT frame = Frame();
    const POINT centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(bombs[step - 1]);
        PressKey('N');
        EXPECT_EQ(dialog->catalogue.current, step);
        EXPECT_EQ(Caption(), Path(step));
        EXPECT_FALSE(dialog->picture.IsLoaded());
        // The background colour at the centre shows that nothing of the picture displayed before
        // was left standing.
        EXPECT_EQ(PixelAt(centre.x, centre.y), GetSysColor(COLOR_BTNFACE));
    }
    PressKey('N');
    ASSERT_TRUE(dialog->picture.IsLoaded());
    ASSERT_NE(dialog->picture.Decoded(), nullptr);
    EXPECT_FALSE(dialog->picture.Decoded()->complete);
    PressKey('N');
    EXPECT_EQ(Caption(), Path(4));
    ASSERT_TRUE(dialog->picture.IsLoaded());
    const Rect& hit = dialog->hitRect;
    // Picture colours pass through JPEG and scaling, so they are compared with SameColour; plain
    // painted colours elsewhere are compared exactly. Five pixels in from the corner is well
    // inside its quadrant.
    EXPECT_TRUE(SameColour(PixelAt(hit.left + 5, hit.top + 5), DistinctQuadrants.topLeft));
    EXPECT_TRUE(SameColour(PixelAt(hit.right - 5, hit.bottom - 5), DistinctQuadrants.bottomRight));
}

// What the frame shows above the fitted picture, where a band would be.
TEST_F(PictureWindow, FrameShowsTheBandOfTheFirstTheLastAndTheOnlyPicture) {
    // An only picture is both first and last, and the last one's colour wins. The band value of
    // the final row is not read, since hasBand is false.
    const struct {
        int count;
        int current;
        COLORREF band;
        bool hasBand;
    } cases[] = {
        {5, 0, PictureView::FirstBandColour, true},
        {5, 4, PictureView::LastBandColour, true},
        {1, 0, PictureView::LastBandColour, true},
        {5, 2, 0, false},
    };
    const RECT frame = Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " of " << c.count);
        Load(c.count, "", c.current);
        ASSERT_TRUE(dialog->picture.IsLoaded());
        const Rect& hit = dialog->hitRect;
        // The picture is fitted to the frame's width, so the band shows above and below it.
        ASSERT_GT(hit.top, frame.top + 4);
        // Samples halfway between the frame's top and the picture's top. The check before it
        // guarantees a gap of at least five pixels, so the point lies at least two pixels from
        // either edge.
        const COLORREF above = PixelAt((frame.left + frame.right) / 2, (frame.top + hit.top) / 2);
        if (c.hasBand)
            EXPECT_EQ(above, c.band);
        else
            EXPECT_EQ(above, GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(SameColour(PixelAt(hit.left + 5, hit.top + 5), DistinctQuadrants.topLeft));
        EXPECT_TRUE(SameColour(PixelAt(hit.right - 5, hit.bottom - 5), DistinctQuadrants.bottomRight));
    }
}

TEST_F(PictureWindow, SelectedAndTurnedPictureIsPaintedTurnedWithItsRedFrame) {
    Load(3, ".x.", 1);
    PressKey('H');
    // After a quarter turn the two rectangles differ: hitRect has the shape seen on screen, while
    // drawRect keeps the shape of the unturned picture.
    const Rect& hit = dialog->hitRect;
    const Rect& draw = dialog->drawRect;
    // On its side, the picture is taller than wide.
    EXPECT_GT(hit.bottom - hit.top, hit.right - hit.left);
    EXPECT_GT(draw.right - draw.left, draw.bottom - draw.top);
    const int midY = (hit.top + hit.bottom) / 2;
    EXPECT_EQ(PixelAt(hit.left + 2, midY), PictureView::SelectionColour);
    // Turned anticlockwise: the top right quadrant is at the top left.
    const int quarterX = (hit.right - hit.left) / 4;
    // A quarter of the full size in from an edge is the middle of a quadrant, far from both the
    // selection frame and the borders between colours.
    const int quarterY = (hit.bottom - hit.top) / 4;
    EXPECT_TRUE(SameColour(PixelAt(hit.left + quarterX, hit.top + quarterY), DistinctQuadrants.topRight));
    EXPECT_TRUE(SameColour(PixelAt(hit.right - quarterX, hit.bottom - quarterY), DistinctQuadrants.bottomLeft));
}

TEST_F(PictureWindow, StoredPupilMarksShowAsGreenCrosses) {
    Load(3, "", 1);
    // Pupil positions are fractions of the picture's size measured from its centre, so -0.25 lies
    // a quarter of the width to the left. With drawRect from 100 to 500, the crosses are at 200
    // and 400. The second coordinate stays 0, which is half height.
    dialog->catalogue.CurrentEntry().pupil1[0] = -0.25;
    dialog->catalogue.CurrentEntry().pupil2[0] = 0.25;
    dialog->RefreshCurrentImage();
    UpdateWindow(Window());
    const Rect& draw = dialog->drawRect;
    const int centreY = (draw.top + draw.bottom) / 2;
    const int quarter = (draw.right - draw.left) / 4;
    const int leftX = (draw.left + draw.right) / 2 - quarter;
    // The points lie four pixels from the crossing, on the upper and right arms of one cross and
    // the lower arm of the other, so a mere dot in the middle would not pass.
    EXPECT_EQ(PixelAt(leftX, centreY - 4), PictureView::PupilColour);
    EXPECT_EQ(PixelAt(leftX + 4, centreY), PictureView::PupilColour);
    EXPECT_EQ(PixelAt(leftX + quarter * 2, centreY + 4), PictureView::PupilColour);
}

TEST_F(PictureWindow, FHidesAndShowsEveryControlAndThePictureFillsTheWindow) {
    Load(3, "", 1);
    // A copy, not a reference as elsewhere, because hitRect changes with F and the old width is
    // compared with the new one below.
    const Rect inFrame = dialog->hitRect;
    PressKey('F');
    EXPECT_EQ(dialog->controlsShown, 0);
    const int ids[] = {
        IDOK,         IDC_PICTURE_FRAME, IDC_POSITION,      IDC_SELECTION,    IDC_FIRST,         IDC_NEXT,
        IDC_PREVIOUS, IDC_LAST,          IDC_SELECTED_ONLY, IDC_SELECT_ALL,   IDC_CLEAR_ALL,     IDC_INVERT,
        IDC_RELOAD,   IDC_PICK_FOLDER,   IDC_ROTATE_LEFT,   IDC_ROTATE_RIGHT, IDC_SHOOTING_INFO, IDC_MARK_PUPILS,
        IDC_DISTANCE, IDC_STATIC,        IDC_DISTANCE_UNIT};
    for (int id : ids) {
        // The control must exist first: IsWindowVisible is false for a null handle, so a missing
        // control would pass as hidden. The mask reduces the id to 16 bits, turning an IDC_STATIC
        // of -1 into 65535.
        ASSERT_NE(dialog->Item(id & 0xFFFF), nullptr) << id;
        EXPECT_FALSE(IsWindowVisible(dialog->Item(id & 0xFFFF))) << id;
    }
    UpdateWindow(Window());
    const SIZE client = ClientSize(Window());
    // Fitted, the picture reaches from edge to edge across the window or from top to bottom.
    const Rect& shown = dialog->hitRect;
    // Fitting keeps the proportions, so normally just one pair of edges reaches the window's
    // border; which pair depends on the window's shape.
    EXPECT_TRUE((shown.left == 0 && shown.right == client.cx) || (shown.top == 0 && shown.bottom == client.cy))
        << shown.left << "," << shown.top << "-" << shown.right << "," << shown.bottom << " in " << client.cx << "x"
        << client.cy;
    EXPECT_GT(dialog->hitRect.right - dialog->hitRect.left, inFrame.right - inFrame.left);
    // The keys still work with the controls hidden.
    PressKey('N');
    EXPECT_EQ(dialog->catalogue.current, 2);

    PressKey('F');
    EXPECT_EQ(dialog->controlsShown, 1);
    for (int id : ids)
        EXPECT_TRUE(IsWindowVisible(dialog->Item(id & 0xFFFF))) << id;
}

TEST_F(PictureWindow, ATypedDistanceSurvivesEveryRefreshThatKeepsThePicture) {
    Load(5, "", 2);
    SetWindowTextW(dialog->Item(IDC_DISTANCE), L"63.5");
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps run in this order on one dialog and build on each other. Select all followed by
    // invert and clear all leaves nothing selected, so switching to selected only finds no picture
    // to jump to and picture 2 stays current.
    const Step steps[] = {
        {"turn left", [&] { Click(IDC_ROTATE_LEFT); }},
        {"turn right key", [&] { PressKey('L'); }},
        {"Space", [&] { PressKey(VK_SPACE); }},
        {"select all", [&] { Click(IDC_SELECT_ALL); }},
        {"invert", [&] { Click(IDC_INVERT); }},
        {"clear all", [&] { Click(IDC_CLEAR_ALL); }},
        {"selected only on", [&] { Click(IDC_SELECTED_ONLY); }},
        {"selected only off", [&] { Click(IDC_SELECTED_ONLY); }},
        {"resize", [&] { ResizeBy(Window(), 24, 16); }},
        {"click on the picture", [&] { ClickPicture(); }},
        {"next on the last",
         [&] {
             // This step moves to the last picture, which has a distance of its own, so the text
             // is typed again before Next is clicked.
             dialog->catalogue.current = 4;
             dialog->RefreshCurrentImage();
             SetWindowTextW(dialog->Item(IDC_DISTANCE), L"63.5");
             Click(IDC_NEXT);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Text(IDC_DISTANCE), "63.5");
        // The text alone could be a leftover in the edit field; the entry's value shows that the
        // distance was stored as well.
        EXPECT_DOUBLE_EQ(dialog->catalogue.CurrentEntry().pd, 63.5);
    }
    // Leaving the picture and coming back shows what it stored.
    PressKey('P');
    // The last step ended on picture 4, so P leads to picture 3, whose distance was not edited,
    // and N leads back to the stored 63.5.
    EXPECT_EQ(Text(IDC_DISTANCE), "50.0");
    PressKey('N');
    EXPECT_EQ(Text(IDC_DISTANCE), "63.5");
}

TEST_F(PictureWindow, DeletingAsksAndRemovesThePictureOnlyOnYes) {
    Load(5, "...x.", 3);
    {
        // The answer object covers the message boxes shown while it lives, so each key press that
        // asks gets its own block and its own count.
        const MessageBoxAnswer answer(IDNO);
        PressKey('D');
        EXPECT_EQ(answer.Shown(), 1);
        EXPECT_EQ(answer.Text(), L"このファイルを削除します");
    }
    EXPECT_EQ(dialog->catalogue.count, 5);
    EXPECT_TRUE(fixture::Exists(Path(3)));
    {
        const MessageBoxAnswer answer(IDYES);
        PressKey(VK_DELETE);
        EXPECT_EQ(answer.Shown(), 1);
    }
    EXPECT_FALSE(fixture::Exists(Path(3)));
    EXPECT_EQ(dialog->catalogue.count, 4);
    // The index stays 3 while the entries behind it move up: p04.jpg takes the place of p03.jpg
    // and is now the fourth of four. The deleted picture was the only selected one, so the
    // selection count drops to 0.
    EXPECT_EQ(dialog->catalogue.current, 3);
    EXPECT_EQ(Caption(), Path(4));
    EXPECT_EQ(Text(IDC_POSITION), "4/4");
    EXPECT_EQ(Text(IDC_SELECTION), platform::Narrow(L"選択: 0"));
    // The entry array is not shortened. The slot behind the last picture remains and must be
    // blank, so that no picture appears twice.
    EXPECT_TRUE(dialog->catalogue.entries[4].path.empty());

    // The last of four: the new last becomes current.
    {
        const MessageBoxAnswer answer(IDYES);
        PressKey('D');
    }
    // Index 3 no longer exists once p04.jpg is gone, so the current index falls back to 2, which
    // is p02.jpg.
    EXPECT_EQ(dialog->catalogue.count, 3);
    EXPECT_EQ(Text(IDC_POSITION), "3/3");
    EXPECT_EQ(Caption(), Path(2));

    // The information file written next lists only what is left.
    SaveInfoFile(dialog->catalogue);
    const std::string info = fixture::ReadBytes(folder + "\\_imageloader.txt");
    EXPECT_NE(info.find(Name(0)), std::string::npos);
    EXPECT_NE(info.find(Name(2)), std::string::npos);
    EXPECT_EQ(info.find(Name(3)), std::string::npos);
    EXPECT_EQ(info.find(Name(4)), std::string::npos);
}

TEST_F(PictureWindow, APictureThatCannotBeDeletedStaysAsItWas) {
    Load(3, ".x.", 1);
    // Gives the entry a value other than the default, so that an entry removed and rebuilt, or
    // cleared halfway, would be noticed.
    dialog->catalogue.CurrentEntry().rotation = 90;
    // DeleteFileW fails on a read-only file, which produces the failure without having to keep the
    // file open.
    SetFileAttributesW(platform::Widen(Path(1)).c_str(), FILE_ATTRIBUTE_READONLY);
    {
        const MessageBoxAnswer answer(IDYES);
        PressKey('D');
        // Asked once, and no message about the failure.
        EXPECT_EQ(answer.Shown(), 1);
    }
    EXPECT_TRUE(fixture::Exists(Path(1)));
    EXPECT_EQ(dialog->catalogue.count, 3);
    EXPECT_EQ(dialog->catalogue.current, 1);
    EXPECT_EQ(dialog->catalogue.CurrentEntry().path, Path(1));
    EXPECT_EQ(dialog->catalogue.CurrentEntry().selected, 1);
    EXPECT_EQ(dialog->catalogue.CurrentEntry().rotation, 90);
    EXPECT_EQ(Text(IDC_POSITION), "2/3");
}

// The question comes before any look at whether there is a picture, so the box appears even here;
// answering yes must then leave the count at 0 and the caption at the bare title.
TEST_F(PictureWindow, DeletingInAnEmptyCatalogueAsksAndChangesNothing) {
    Load(0, "", 0);
    {
        const MessageBoxAnswer answer(IDYES);
        PressKey('D');
        EXPECT_EQ(answer.Shown(), 1);
    }
    EXPECT_EQ(dialog->catalogue.count, 0);
    EXPECT_EQ(Text(IDC_POSITION), "0/0");
    EXPECT_EQ(Caption(), "画像ローダー");
}

} // namespace
