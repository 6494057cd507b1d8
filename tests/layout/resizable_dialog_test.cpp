#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "layout/resizable_dialog.h"
#include "res/resource.h"
#include "tests/support/window_geometry.h"

namespace {

struct Registration {
    int id;
    Anchor topLeft;
    Anchor bottomRight;
};

// A dialog that registers the controls a test names, and looks at its minimum size once before its
// own initialisation has run.
class AnchoredDialog : public ResizableDialog {
public:
    AnchoredDialog(int dialogTemplateId, std::vector<Registration> wanted)
        : ResizableDialog(dialogTemplateId, nullptr), registrations(std::move(wanted)) {}

    std::vector<Registration> registrations;
    std::vector<bool> accepted;
    std::map<int, LONG_PTR> stylesBefore;
    POINT minTrackBeforeInit{};

protected:
    bool OnInitDialog() override {
        MINMAXINFO info{};
        info.ptMinTrackSize = {7, 9};
        SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        minTrackBeforeInit = info.ptMinTrackSize;

        ResizableDialog::OnInitDialog();
        for (const Registration& registration : registrations) {
            stylesBefore[registration.id] = GetWindowLongPtrW(Item(registration.id & 0xFFFF), GWL_STYLE);
            accepted.push_back(
                AttachAnchors(registration.id, registration.topLeft, registration.bottomRight));
        }
        return true;
    }
};

class ResizableDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<AnchoredDialog> Open(int templateId, std::vector<Registration> registrations) {
        auto dialog = std::make_unique<AnchoredDialog>(templateId, std::move(registrations));
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }
};

// How far each edge of a control moves, in units of the client area's change: the full change in
// width or height, or the change of its half (each half truncated, as anchor positions are).
struct AnchorCase {
    const char* name;
    Registration registration;
    Shift left, top, right, bottom;
};

const AnchorCase AnchorCases[] = {
    {"stretches keeping its margins",
     {IDC_PICTURE_FRAME, AnchorTopLeft, AnchorBottomRight},
     Stays,
     Stays,
     Full,
     Full},
    {"keeps its size at the top right",
     {IDC_CLEAR_ALL, AnchorTopRight, AnchorTopRight},
     Full,
     Stays,
     Full,
     Stays},
    {"stays centred on the right edge",
     {IDC_DISTANCE, AnchorMiddleRight, AnchorMiddleRight},
     Full,
     Half,
     Full,
     Half},
    {"stays at the bottom left",
     {IDC_PREVIOUS, AnchorBottomLeft, AnchorBottomLeft},
     Stays,
     Full,
     Stays,
     Full},
    {"stays at the bottom right", {IDOK, AnchorBottomRight, AnchorBottomRight}, Full, Full, Full, Full},
    {"stays where it is", {IDC_POSITION, AnchorTopLeft, AnchorTopLeft}, Stays, Stays, Stays, Stays},
    {"stretches down from the top centre",
     {IDC_RELOAD, AnchorTopCenter, AnchorBottomCenter},
     Half,
     Stays,
     Half,
     Full},
    {"follows the middle of the left edge",
     {IDC_FIRST, AnchorMiddleLeft, AnchorMiddleCenter},
     Stays,
     Half,
     Half,
     Half},
    {"without a second anchor follows the first",
     {IDC_PICK_FOLDER, AnchorMiddleCenter, AnchorNone},
     Half,
     Half,
     Half,
     Half},
    {"the label of a template", {IDC_STATIC, AnchorBottomRight, AnchorNone}, Full, Full, Full, Full},
};

TEST_F(ResizableDialogTest, ControlsFollowTheirAnchorsThroughEveryResize) {
    std::vector<Registration> registrations;
    for (const AnchorCase& c : AnchorCases)
        registrations.push_back(c.registration);
    auto dialog = Open(IDD_MAIN, registrations);
    HWND window = dialog->Window();
    ASSERT_NE(window, nullptr);
    for (size_t i = 0; i < dialog->accepted.size(); ++i)
        EXPECT_TRUE(dialog->accepted[i]) << AnchorCases[i].name;

    std::vector<RECT> initial;
    for (const AnchorCase& c : AnchorCases)
        initial.push_back(RectInClient(window, dialog->Item(c.registration.id & 0xFFFF)));
    const SIZE start = ClientSize(window);

    // Odd changes make every truncation visible; shrinking back must land every control where it began.
    const POINT changes[] = {{101, 51}, {-2, 77}, {37, -13}, {-136, -115}};
    for (const POINT& change : changes) {
        ResizeBy(window, change.x, change.y);
        const SIZE now = ClientSize(window);
        for (size_t i = 0; i < std::size(AnchorCases); ++i) {
            const AnchorCase& c = AnchorCases[i];
            SCOPED_TRACE(::testing::Message() << c.name << " at client " << now.cx << "x" << now.cy);
            RECT expected = initial[i];
            expected.left += Moved(c.left, start.cx, now.cx);
            expected.top += Moved(c.top, start.cy, now.cy);
            expected.right += Moved(c.right, start.cx, now.cx);
            expected.bottom += Moved(c.bottom, start.cy, now.cy);
            EXPECT_TRUE(SameRect(RectInClient(window, dialog->Item(c.registration.id & 0xFFFF)), expected));
        }
    }
    const SIZE end = ClientSize(window);
    EXPECT_EQ(end.cx, start.cx);
    EXPECT_EQ(end.cy, start.cy);
}

TEST_F(ResizableDialogTest, NoneAsSecondAnchorEqualsTheFirstGivenTwice) {
    auto dialog = Open(IDD_MAIN, {});
    HWND window = dialog->Window();
    HWND once = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 30, 25, 11, window, nullptr,
                                nullptr, nullptr);
    HWND twice = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 30, 25, 11, window, nullptr,
                                 nullptr, nullptr);
    const Anchor anchors[] = {AnchorTopCenter, AnchorMiddleCenter, AnchorMiddleRight, AnchorBottomCenter};
    // Each anchor gets its own pair of windows, all starting at the same place.
    std::vector<std::pair<HWND, HWND>> pairs;
    for (const Anchor& anchor : anchors) {
        HWND a = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 30, 25, 11, window, nullptr,
                                 nullptr, nullptr);
        HWND b = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 30, 25, 11, window, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(dialog->AttachAnchors(a, anchor, AnchorNone));
        ASSERT_TRUE(dialog->AttachAnchors(b, anchor, anchor));
        pairs.emplace_back(a, b);
    }
    ASSERT_TRUE(dialog->AttachAnchors(once, AnchorBottomRight, AnchorNone));
    ASSERT_TRUE(dialog->AttachAnchors(twice, AnchorBottomRight, AnchorBottomRight));
    pairs.emplace_back(once, twice);

    const POINT changes[] = {{63, 29}, {-31, 97}};
    for (const POINT& change : changes) {
        ResizeBy(window, change.x, change.y);
        for (const auto& [a, b] : pairs) {
            const RECT byNone = RectInClient(window, a);
            EXPECT_TRUE(SameRect(byNone, RectInClient(window, b)));
            EXPECT_EQ(byNone.right - byNone.left, 25);
            EXPECT_EQ(byNone.bottom - byNone.top, 11);
        }
    }
    // The pairs moved at all, or the comparison above proves nothing.
    EXPECT_FALSE(SameRect(RectInClient(window, once), RECT{40, 30, 65, 41}));
}

TEST_F(ResizableDialogTest, KeepsTheFirstSizeAsTheSmallestFromInitialisationOn) {
    auto dialog = Open(IDD_MAIN, {});
    HWND window = dialog->Window();
    // Before initialisation the structure passes through untouched.
    EXPECT_EQ(dialog->minTrackBeforeInit.x, 7);
    EXPECT_EQ(dialog->minTrackBeforeInit.y, 9);

    RECT outer{};
    GetWindowRect(window, &outer);
    ResizeBy(window, 80, 60);
    MINMAXINFO info{};
    info.ptMinTrackSize = {7, 9};
    info.ptMaxTrackSize = {3000, 2000};
    info.ptMaxSize = {1111, 999};
    info.ptMaxPosition = {-4, -5};
    SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
    // Nothing else of the structure changes.
    EXPECT_EQ(info.ptMaxTrackSize.x, 3000);
    EXPECT_EQ(info.ptMaxTrackSize.y, 2000);
    EXPECT_EQ(info.ptMaxSize.x, 1111);
    EXPECT_EQ(info.ptMaxSize.y, 999);
    EXPECT_EQ(info.ptMaxPosition.x, -4);
    EXPECT_EQ(info.ptMaxPosition.y, -5);
}

TEST_F(ResizableDialogTest, TheGripCornerSizesTheWindow) {
    auto dialog = Open(IDD_MAIN, {});
    HWND window = dialog->Window();
    const int gripWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int gripHeight = GetSystemMetrics(SM_CYHSCROLL);

    auto checkCorner = [&](const char* state, LRESULT inGrip) {
        SCOPED_TRACE(state);
        const SIZE client = ClientSize(window);
        EXPECT_EQ(HitTest(window, {client.cx - 1, client.cy - 1}), inGrip);
        EXPECT_EQ(HitTest(window, {client.cx - gripWidth, client.cy - gripHeight}), inGrip);
        EXPECT_EQ(HitTest(window, {client.cx - gripWidth - 1, client.cy - 1}), HTCLIENT);
        EXPECT_EQ(HitTest(window, {client.cx - 1, client.cy - gripHeight - 1}), HTCLIENT);
        EXPECT_EQ(HitTest(window, {client.cx / 2, client.cy / 2}), HTCLIENT);
    };
    checkCorner("as opened", HTBOTTOMRIGHT);
    ResizeBy(window, 90, 45);
    checkCorner("resized", HTBOTTOMRIGHT);
    ShowWindow(window, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(window));
    // Neither drawn nor a sizing border while maximized.
    checkCorner("maximized", HTCLIENT);
    ShowWindow(window, SW_RESTORE);
    dialog->SetGripVisible(FALSE);
    checkCorner("grip hidden", HTCLIENT);
    dialog->SetGripVisible(TRUE);
    checkCorner("grip shown again", HTBOTTOMRIGHT);
}

TEST_F(ResizableDialogTest, MinimizingRunsAPassAndRestoringPutsEveryControlBack) {
    std::vector<Registration> registrations;
    for (const AnchorCase& c : AnchorCases)
        registrations.push_back(c.registration);
    auto dialog = Open(IDD_MAIN, registrations);
    HWND window = dialog->Window();
    ResizeBy(window, 50, 40);
    std::vector<RECT> before;
    for (const Registration& r : registrations)
        before.push_back(RectInClient(window, dialog->Item(r.id & 0xFFFF)));

    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    const SIZE minimized = ClientSize(window);
    EXPECT_EQ(minimized.cx, 0);
    EXPECT_EQ(minimized.cy, 0);
    // The finish button follows the bottom-right corner, which now lies at the origin.
    const RECT finish = RectInClient(window, dialog->Item(IDOK));
    EXPECT_LT(finish.left, 0);
    EXPECT_LT(finish.top, 0);

    ShowWindow(window, SW_RESTORE);
    for (size_t i = 0; i < registrations.size(); ++i) {
        SCOPED_TRACE(AnchorCases[i].name);
        EXPECT_TRUE(SameRect(RectInClient(window, dialog->Item(registrations[i].id & 0xFFFF)), before[i]));
    }
}

struct ClipCase {
    const char* kind;
    int templateId;
    int id;
    bool clipsSiblings;
};

TEST_F(ResizableDialogTest, FramedButtonsStopPaintingOverTheirSiblings) {
    const ClipCase cases[] = {
        {"default push button", IDD_DESTINATION, IDOK, true},
        {"radio button", IDD_DESTINATION, IDC_MODE_REPLACE, true},
        {"group box", IDD_DESTINATION, IDC_STATIC, true},
        {"push button", IDD_DESTINATION, IDC_BROWSE, false},
        {"edit", IDD_DESTINATION, IDC_DESTINATION_FOLDER, false},
        {"check box", IDD_MAIN, IDC_SELECTED_ONLY, true},
        {"flat push button", IDD_MAIN, IDC_NEXT, false},
        {"static", IDD_MAIN, IDC_POSITION, false},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.kind);
        auto dialog = Open(c.templateId, {{c.id, AnchorTopLeft, AnchorBottomRight}});
        ASSERT_EQ(dialog->accepted.size(), 1u);
        EXPECT_TRUE(dialog->accepted[0]);
        // Registration is what adds the style, so it must not be there before.
        ASSERT_EQ(dialog->stylesBefore[c.id] & WS_CLIPSIBLINGS, 0);
        const LONG_PTR style = GetWindowLongPtrW(dialog->Item(c.id & 0xFFFF), GWL_STYLE);
        EXPECT_EQ((style & WS_CLIPSIBLINGS) != 0, c.clipsSiblings);
    }
}

TEST_F(ResizableDialogTest, WindowsThatCannotTakePartAreRefusedAndNeverBreakAPass) {
    auto dialog = Open(IDD_MAIN, {{4242, AnchorTopLeft, AnchorBottomRight},
                                  {IDC_PICTURE_FRAME, AnchorTopLeft, AnchorBottomRight},
                                  {IDOK, AnchorBottomRight, AnchorBottomRight}});
    HWND window = dialog->Window();
    ASSERT_EQ(dialog->accepted.size(), 3u);
    EXPECT_FALSE(dialog->accepted[0]);
    EXPECT_FALSE(dialog->AttachAnchors(static_cast<HWND>(nullptr), AnchorTopLeft, AnchorTopLeft));

    // Another top-level window is no child to move with the dialog's controls.
    HWND stranger =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(dialog->AttachAnchors(stranger, AnchorTopLeft, AnchorBottomRight));
    // A child destroyed after its registration must not stop the others from moving.
    HWND doomed =
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 5, 5, 10, 10, window, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dialog->AttachAnchors(doomed, AnchorTopLeft, AnchorBottomRight));
    DestroyWindow(doomed);

    const RECT frame = RectInClient(window, dialog->Item(IDC_PICTURE_FRAME));
    const RECT finish = RectInClient(window, dialog->Item(IDOK));
    ResizeBy(window, 30, 20);
    const RECT grownFrame = RectInClient(window, dialog->Item(IDC_PICTURE_FRAME));
    const RECT movedFinish = RectInClient(window, dialog->Item(IDOK));
    EXPECT_EQ(grownFrame.right - frame.right, 30);
    EXPECT_EQ(grownFrame.bottom - frame.bottom, 20);
    EXPECT_EQ(movedFinish.left - finish.left, 30);
    EXPECT_EQ(movedFinish.top - finish.top, 20);
    DestroyWindow(stranger);
}

// Records what the layout pass does to one control.
struct ControlLog {
    std::vector<UINT> positionFlags;
    int paints = 0;
};

LRESULT CALLBACK LoggingProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR data) {
    auto* log = reinterpret_cast<ControlLog*>(data);
    if (id == WM_WINDOWPOSCHANGING)
        log->positionFlags.push_back(reinterpret_cast<WINDOWPOS*>(lParam)->flags);
    if (id == WM_PAINT)
        ++log->paints;
    return DefSubclassProc(window, id, wParam, lParam);
}

TEST_F(ResizableDialogTest, APassMovesOnlyWhatChangedAndRepaintsTheTexts) {
    auto dialog = Open(IDD_MAIN, {{IDC_PICTURE_FRAME, AnchorTopLeft, AnchorBottomRight},
                                  {IDC_CLEAR_ALL, AnchorTopRight, AnchorTopRight},
                                  {IDC_NEXT, AnchorTopLeft, AnchorTopLeft},
                                  {IDC_POSITION, AnchorTopLeft, AnchorTopLeft},
                                  {IDC_DISTANCE, AnchorMiddleRight, AnchorMiddleRight}});
    HWND window = dialog->Window();
    UpdateWindow(window);
    const int ids[] = {IDC_PICTURE_FRAME, IDC_CLEAR_ALL, IDC_NEXT, IDC_POSITION, IDC_DISTANCE};
    std::map<int, ControlLog> logs;
    for (int id : ids) {
        UpdateWindow(dialog->Item(id));
        ASSERT_TRUE(
            SetWindowSubclass(dialog->Item(id), LoggingProcedure, 1, reinterpret_cast<DWORD_PTR>(&logs[id])));
    }

    // Wider only: the frame only grows, the top-right button only moves, the rest stays.
    ResizeBy(window, 40, 0);
    ASSERT_EQ(logs[IDC_PICTURE_FRAME].positionFlags.size(), 1u);
    EXPECT_TRUE(logs[IDC_PICTURE_FRAME].positionFlags[0] & SWP_NOMOVE);
    EXPECT_FALSE(logs[IDC_PICTURE_FRAME].positionFlags[0] & SWP_NOSIZE);
    ASSERT_EQ(logs[IDC_CLEAR_ALL].positionFlags.size(), 1u);
    EXPECT_TRUE(logs[IDC_CLEAR_ALL].positionFlags[0] & SWP_NOSIZE);
    EXPECT_FALSE(logs[IDC_CLEAR_ALL].positionFlags[0] & SWP_NOMOVE);
    for (const auto& [id, log] : logs) {
        if (log.positionFlags.empty())
            continue;
        EXPECT_TRUE(log.positionFlags[0] & SWP_NOZORDER) << id;
        EXPECT_TRUE(log.positionFlags[0] & SWP_NOACTIVATE) << id;
    }
    EXPECT_TRUE(logs[IDC_NEXT].positionFlags.empty());
    EXPECT_TRUE(logs[IDC_POSITION].positionFlags.empty());
    // A text static is repainted at once after the pass even where it stayed; a button that stayed
    // is left alone.
    EXPECT_GE(logs[IDC_POSITION].paints, 1);
    EXPECT_EQ(logs[IDC_NEXT].paints, 0);

    for (int id : ids)
        RemoveWindowSubclass(dialog->Item(id), LoggingProcedure, 1);
}

TEST_F(ResizableDialogTest, AListBoxScrolledToItsRightEndIsRepaintedWhenItWidens) {
    auto dialog = Open(IDD_MAIN, {});
    HWND window = dialog->Window();
    auto makeList = [&](int top) {
        HWND list =
            CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 10,
                            top, 100, 60, window, nullptr, nullptr, nullptr);
        SendMessageW(list, LB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(L"a long line that is wider than the box"));
        SendMessageW(list, LB_SETHORIZONTALEXTENT, 400, 0);
        return list;
    };
    HWND scrolled = makeList(10);
    HWND unscrolled = makeList(80);
    SendMessageW(scrolled, WM_HSCROLL, SB_RIGHT, 0);
    ASSERT_GT(GetScrollPos(scrolled, SB_HORZ), 0);
    ASSERT_EQ(GetScrollPos(unscrolled, SB_HORZ), 0);
    ASSERT_TRUE(dialog->AttachAnchors(scrolled, AnchorTopLeft, AnchorTopRight));
    ASSERT_TRUE(dialog->AttachAnchors(unscrolled, AnchorTopLeft, AnchorTopRight));
    UpdateWindow(window);
    UpdateWindow(scrolled);
    UpdateWindow(unscrolled);

    ControlLog scrolledLog;
    ControlLog unscrolledLog;
    ASSERT_TRUE(SetWindowSubclass(scrolled, LoggingProcedure, 1, reinterpret_cast<DWORD_PTR>(&scrolledLog)));
    ASSERT_TRUE(
        SetWindowSubclass(unscrolled, LoggingProcedure, 1, reinterpret_cast<DWORD_PTR>(&unscrolledLog)));
    ResizeBy(window, 40, 0);
    EXPECT_EQ(scrolledLog.positionFlags.size(), 1u);
    EXPECT_EQ(unscrolledLog.positionFlags.size(), 1u);
    EXPECT_GE(scrolledLog.paints, 1);
    EXPECT_EQ(unscrolledLog.paints, 0);
    RemoveWindowSubclass(scrolled, LoggingProcedure, 1);
    RemoveWindowSubclass(unscrolled, LoggingProcedure, 1);
}

// Pixels of the grip's square that differ from the dialog's background, after a full repaint.
int GripPixels(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    // Just left of the grip lies bare dialog background in every size of the window.
    const COLORREF background =
        GetPixel(dc, client.right - GetSystemMetrics(SM_CXVSCROLL) - 2, client.bottom - 2);
    int differing = 0;
    for (int y = client.bottom - GetSystemMetrics(SM_CYHSCROLL); y < client.bottom; ++y) {
        for (int x = client.right - GetSystemMetrics(SM_CXVSCROLL); x < client.right; ++x)
            differing += GetPixel(dc, x, y) != background ? 1 : 0;
    }
    ReleaseDC(window, dc);
    return differing;
}

TEST_F(ResizableDialogTest, TheGripIsDrawnOnlyWhileVisibleAndNotMaximized) {
    auto dialog = Open(IDD_MAIN, {});
    HWND window = dialog->Window();
    EXPECT_GT(GripPixels(window), 0);
    ResizeBy(window, 33, 21);
    EXPECT_GT(GripPixels(window), 0);
    ShowWindow(window, SW_MAXIMIZE);
    EXPECT_EQ(GripPixels(window), 0);
    ShowWindow(window, SW_RESTORE);
    EXPECT_GT(GripPixels(window), 0);
    dialog->SetGripVisible(FALSE);
    EXPECT_EQ(GripPixels(window), 0);
}

TEST_F(ResizableDialogTest, APassPutsBackWhatOtherCodeMovedButNotOnOtherWindowsMaximizing) {
    auto dialog = Open(IDD_MAIN, {{IDC_NEXT, AnchorBottomLeft, AnchorBottomLeft}});
    HWND window = dialog->Window();
    HWND next = dialog->Item(IDC_NEXT);
    const RECT anchored = RectInClient(window, next);
    const SIZE client = ClientSize(window);
    const struct {
        WPARAM type;
        bool putsBack;
    } cases[] = {{SIZE_MAXSHOW, false}, {SIZE_MAXHIDE, false}, {SIZE_RESTORED, true}, {SIZE_MAXIMIZED, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetWindowPos(next, nullptr, 3, 4, 50, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(window, WM_SIZE, c.type, MAKELPARAM(client.cx, client.cy));
        EXPECT_EQ(SameRect(RectInClient(window, next), anchored), c.putsBack);
    }
}

} // namespace
