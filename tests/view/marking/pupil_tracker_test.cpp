#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "view/marking/pupil_tracker.h"

namespace {

const COLORREF White = RGB(255, 255, 255);
const COLORREF Green = RGB(0, 255, 0);
// Red drawn with exclusive-or over white.
const COLORREF GuideOnWhite = RGB(0, 255, 255);

LRESULT CALLBACK WhiteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A plain white window of 200x150 client pixels at the screen's corner, which the tracker draws on.
class WhiteWindow {
public:
    WhiteWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = WhiteWindowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PupilTrackerTestWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(WS_EX_TOPMOST, L"PupilTrackerTestWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        UpdateWindow(window);
        dc = GetDC(window);
    }
    ~WhiteWindow() {
        ReleaseDC(window, dc);
        DestroyWindow(window);
    }
    WhiteWindow(const WhiteWindow&) = delete;
    WhiteWindow& operator=(const WhiteWindow&) = delete;

    HWND Window() const { return window; }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc, x, y); }

    // Pixels of the row (or the column) that are not white, and the first and last of them.
    int Marked(bool row, int at, int& first, int& last) const {
        int marked = 0;
        first = -1;
        last = -1;
        const int length = row ? 200 : 150;
        for (int i = 0; i < length; ++i) {
            if ((row ? Pixel(i, at) : Pixel(at, i)) == White)
                continue;
            if (first < 0)
                first = i;
            last = i;
            ++marked;
        }
        return marked;
    }
    int MarkedInRow(int y) const {
        int first = 0;
        int last = 0;
        return Marked(true, y, first, last);
    }
    int MarkedInColumn(int x) const {
        int first = 0;
        int last = 0;
        return Marked(false, x, first, last);
    }
    int MarkedEverywhere() const {
        int marked = 0;
        for (int y = 0; y < 150; ++y)
            marked += MarkedInRow(y);
        return marked;
    }

private:
    HWND window = nullptr;
    HDC dc = nullptr;
};

// The vertical guide line through x: two columns at x, drawn over the area's whole height.
void ExpectVerticalGuide(const WhiteWindow& window, int x, int y) {
    int first = 0;
    int last = 0;
    EXPECT_EQ(window.Marked(true, y, first, last), 2) << "row " << y;
    EXPECT_LE(first, x);
    EXPECT_GE(last, x);
    EXPECT_EQ(window.Pixel(x, y), GuideOnWhite);
}

class PupilTrackerTest : public ::testing::Test {
protected:
    WhiteWindow window;
    // No picture is held: the view stays fitted, and clicks map through the area as the picture's.
    PictureHolder picture;
};

TEST_F(PupilTrackerTest, GuideLinesFollowTheCursorInsideTheAreaOnly) {
    PupilTracker tracker(Rect{20, 10, 180, 140}, Rect{20, 10, 180, 140}, 0, picture, NoticePlace{});
    tracker.OnMouseMove(0, 60, 50, window.Window());
    ExpectVerticalGuide(window, 60, 100);
    EXPECT_EQ(window.Pixel(100, 50), GuideOnWhite);
    EXPECT_EQ(window.MarkedInColumn(100), 2);
    // Nothing beyond the area.
    EXPECT_EQ(window.Pixel(10, 50), White);
    EXPECT_EQ(window.Pixel(190, 50), White);
    EXPECT_EQ(window.Pixel(60, 5), White);
    EXPECT_EQ(window.Pixel(60, 145), White);

    tracker.OnMouseMove(0, 120, 90, window.Window());
    EXPECT_EQ(window.Pixel(60, 100), White);
    EXPECT_EQ(window.Pixel(100, 50), White);
    ExpectVerticalGuide(window, 120, 30);

    // Outside the area (its right and bottom edges included) the lines stay where they were.
    for (const POINT outside : {POINT{10, 50}, POINT{180, 50}, POINT{60, 140}, POINT{60, 9}}) {
        tracker.OnMouseMove(0, outside.x, outside.y, window.Window());
        ExpectVerticalGuide(window, 120, 30);
    }
}

TEST_F(PupilTrackerTest, TwoClicksPlaceTwoCrossesAndLeaveNoGuideLines) {
    PupilTracker tracker(Rect{20, 10, 180, 140}, Rect{20, 10, 180, 140}, 0, picture, NoticePlace{});
    tracker.OnMouseMove(0, 60, 50, window.Window());
    EXPECT_EQ(tracker.OnLButtonDown(0, 60, 50, window.Window()), TrackingContinues);
    tracker.OnMouseMove(0, 130, 70, window.Window());
    EXPECT_EQ(tracker.OnLButtonDown(0, 130, 70, window.Window()), TrackingPointsPlaced);
    // In image coordinates of the area's 160x130 picture, whose centre is (100, 75).
    EXPECT_DOUBLE_EQ(tracker.FirstPupil()[0], -40.0 / 160);
    EXPECT_DOUBLE_EQ(tracker.FirstPupil()[1], 25.0 / 130);
    EXPECT_DOUBLE_EQ(tracker.SecondPupil()[0], 30.0 / 160);
    EXPECT_DOUBLE_EQ(tracker.SecondPupil()[1], 5.0 / 130);

    // Each cross reaches 5 pixels out on every side of its point, and nothing else is drawn.
    for (const POINT point : {POINT{60, 50}, POINT{130, 70}}) {
        for (int d = -5; d <= 5; ++d) {
            EXPECT_EQ(window.Pixel(point.x + d, point.y), Green) << point.x + d;
            EXPECT_EQ(window.Pixel(point.x, point.y + d), Green) << point.y + d;
        }
        EXPECT_EQ(window.Pixel(point.x - 6, point.y), White);
        EXPECT_EQ(window.Pixel(point.x + 6, point.y), White);
        EXPECT_EQ(window.Pixel(point.x, point.y - 6), White);
        EXPECT_EQ(window.Pixel(point.x, point.y + 6), White);
    }
    // Two crosses of 11 + 11 pixels that share their middle one.
    EXPECT_EQ(window.MarkedEverywhere(), 2 * 21);
}

// An area at the window's corner has guide lines on the window's first row and column; they must go
// again like any others, also when both clicks fall at one place without a move between them.
TEST_F(PupilTrackerTest, GuideLinesAtTheWindowsEdgeGoAwayAsWell) {
    PupilTracker tracker(Rect{0, 0, 200, 150}, Rect{0, 0, 200, 150}, 0, picture, NoticePlace{});
    tracker.OnMouseMove(0, 0, 0, window.Window());
    EXPECT_EQ(window.Pixel(0, 100), GuideOnWhite);
    EXPECT_EQ(window.Pixel(100, 0), GuideOnWhite);
    tracker.OnMouseMove(0, 80, 60, window.Window());
    EXPECT_EQ(window.Pixel(0, 100), White);
    EXPECT_EQ(window.Pixel(100, 0), White);
    ExpectVerticalGuide(window, 80, 100);
    EXPECT_EQ(tracker.OnLButtonDown(0, 80, 60, window.Window()), TrackingContinues);
    EXPECT_EQ(tracker.OnLButtonDown(0, 80, 60, window.Window()), TrackingPointsPlaced);
    EXPECT_EQ(window.MarkedInColumn(0), 0);
    EXPECT_EQ(window.MarkedInRow(0), 0);
    EXPECT_EQ(window.MarkedEverywhere(), 21);
}

TEST_F(PupilTrackerTest, AClickOutsideOrARightClickEndsTheMarkingAndTakesTheGuideLinesAway) {
    struct EndCase {
        const char* name;
        bool right;
        POINT at;
        int result;
    };
    const EndCase cases[] = {
        {"left outside", false, {10, 50}, TrackingCancelled},
        {"left on the right edge", false, {180, 50}, TrackingCancelled},
        {"right inside", true, {60, 50}, TrackingCancelled},
    };
    for (const EndCase& c : cases) {
        InvalidateRect(window.Window(), nullptr, TRUE);
        UpdateWindow(window.Window());
        PupilTracker tracker(Rect{20, 10, 180, 140}, Rect{20, 10, 180, 140}, 0, picture, NoticePlace{});
        EXPECT_EQ(tracker.OnLButtonDown(0, 100, 100, window.Window()), TrackingContinues) << c.name;
        tracker.OnMouseMove(0, 60, 50, window.Window());
        SetCapture(window.Window());
        const int result = c.right ? tracker.OnRButtonDown(0, c.at.x, c.at.y, window.Window())
                                   : tracker.OnLButtonDown(0, c.at.x, c.at.y, window.Window());
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        // Only the first point's cross is left.
        EXPECT_EQ(window.MarkedEverywhere(), 21) << c.name;
        EXPECT_EQ(window.Pixel(100, 100), Green) << c.name;
    }
}

} // namespace
