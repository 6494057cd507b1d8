// Marks the pupils of the picture the running program shows, the way a person does it: a click on
// "瞳孔指定", which proposes a mark on each pupil, then Enter, which accepts them. The demo uses it to
// show the program at work on a display nobody looks at.
//
//   DemoMarks.exe PICTURE_WIDTH PICTURE_HEIGHT X1 Y1 X2 Y2
//
// The pupils are given in pixels of the picture file. Ends with 0 once both marks are seen on the
// screen on the pupils' centres after Enter, 1 when the program's window, its picture, the proposed
// marks or the accepted ones did not show in time.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "res/resource.h"
#include "view/picture/gdi_objects.h"
#include "view/picture/picture_layout.h"
#include "view/picture/picture_view.h"

namespace {

constexpr DWORD PollMilliseconds = 200;
// The program may still be starting Wine and reading the card when this starts.
constexpr DWORD WindowWaitMilliseconds = 60000;
constexpr DWORD PaintWaitMilliseconds = 20000;
// A person's clicks and keys come with a pause between them; the program handles each before the next.
constexpr DWORD ClickPauseMilliseconds = 500;

BOOL CALLBACK FindMainWindow(HWND window, LPARAM found) {
    // The main window is the one visible dialog with a picture frame and a marking button.
    if (!IsWindowVisible(window) || !GetDlgItem(window, IDC_PICTURE_FRAME) || !GetDlgItem(window, IDC_MARK_PUPILS))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND WaitForMainWindow() {
    for (DWORD waited = 0; waited < WindowWaitMilliseconds; waited += PollMilliseconds) {
        HWND found = nullptr;
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&found));
        if (found)
            return found;
        Sleep(PollMilliseconds);
    }
    return nullptr;
}

// Where the program draws a point of the unturned picture on the screen.
POINT ScreenPointOfPicture(HWND dialog, int pictureWidth, int pictureHeight, int x, int y) {
    RECT frame{};
    GetWindowRect(GetDlgItem(dialog, IDC_PICTURE_FRAME), &frame);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&frame), 2);
    const Rect box{frame.left, frame.top, frame.right, frame.bottom};
    const Rect shown = LayOutPicture(box, pictureWidth, pictureHeight, 0).drawRect;
    // The middle of the picture pixel, so that rounding cannot move the click off a small pupil.
    POINT point{shown.left + static_cast<LONG>((x + 0.5) * (shown.right - shown.left) / pictureWidth),
                shown.top + static_cast<LONG>((y + 0.5) * (shown.bottom - shown.top) / pictureHeight)};
    ClientToScreen(dialog, &point);
    return point;
}

bool IsDark(HDC screen, POINT at) {
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    return GetRValue(colour) < 64 && GetGValue(colour) < 64 && GetBValue(colour) < 64;
}

// A mark's cross reaches a few pixels right of its centre; the centre snapped onto the pupil may lie a
// screen pixel off the one the pupil's centre rounds to.
bool HasPupilCross(HDC screen, POINT centre) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (GetPixel(screen, centre.x + 3 + dx, centre.y + dy) == PictureView::PupilColour)
                return true;
    return false;
}

bool SamePoints(const POINT* a, const POINT* b) {
    return a[0].x == b[0].x && a[0].y == b[0].y && a[1].x == b[1].x && a[1].y == b[1].y;
}

// Waits until both points look as asked on the screen and stay where they are from one look to the
// next: the points are found anew each time, since the window may still be moving into place.
template <typename Find, typename Test> bool WaitForScreen(Find findPoints, Test looksRight) {
    POINT previous[2] = {{-1, -1}, {-1, -1}};
    for (DWORD waited = 0; waited < PaintWaitMilliseconds; waited += PollMilliseconds) {
        POINT points[2]{};
        findPoints(points);
        ClientDc screen(nullptr);
        if (SamePoints(points, previous) && looksRight(screen.Get(), points[0]) && looksRight(screen.Get(), points[1]))
            return true;
        previous[0] = points[0];
        previous[1] = points[1];
        Sleep(PollMilliseconds);
    }
    return false;
}

void SendMouse(DWORD flags, POINT at) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute positions run from 0 to 65535 across the screen.
    input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Each event carries the position: a button event without it may land where an earlier move left
    // the cursor (so it does under Wine).
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

void ClickAt(POINT at) {
    SendMouse(0, at);
    Sleep(ClickPauseMilliseconds / 5);
    SendMouse(MOUSEEVENTF_LEFTDOWN, at);
    SendMouse(MOUSEEVENTF_LEFTUP, at);
    Sleep(ClickPauseMilliseconds);
}

void PressKey(WORD key) {
    INPUT input[2]{};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
    Sleep(ClickPauseMilliseconds);
}

POINT CentreOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

int Fail(const char* what) {
    std::fprintf(stderr, "DemoMarks: %s\n", what);
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 7)
        return Fail("usage: DemoMarks PICTURE_WIDTH PICTURE_HEIGHT X1 Y1 X2 Y2");
    int numbers[6]{};
    for (int i = 0; i < 6; ++i)
        numbers[i] = static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10));
    const int width = numbers[0];
    const int height = numbers[1];
    if (width <= 0 || height <= 0)
        return Fail("the picture size must be positive");

    HWND dialog = WaitForMainWindow();
    if (!dialog)
        return Fail("the program's window did not appear");
    POINT pupils[2]{};
    const auto findPupils = [&](POINT* points) {
        points[0] = ScreenPointOfPicture(dialog, width, height, numbers[2], numbers[3]);
        points[1] = ScreenPointOfPicture(dialog, width, height, numbers[4], numbers[5]);
    };
    // Dark pupils where they are expected tell that the picture is painted and that it is the one
    // whose pupils were given.
    if (!WaitForScreen(findPupils, IsDark))
        return Fail("the picture's pupils are not where they were expected");
    findPupils(pupils);

    SetForegroundWindow(dialog);
    ClickAt(CentreOf(GetDlgItem(dialog, IDC_MARK_PUPILS)));
    if (!WaitForScreen(findPupils, HasPupilCross))
        return Fail("no marks were proposed on the pupils");
    PressKey(VK_RETURN);
    // Enter not taken for the proposals would have gone on from the picture, taking the marks away.
    if (!WaitForScreen(findPupils, HasPupilCross))
        return Fail("the marks proposed were not accepted");
    std::printf("Marked the pupils at (%ld, %ld) and (%ld, %ld) on the screen.\n", pupils[0].x, pupils[0].y,
                pupils[1].x, pupils[1].y);
    return 0;
}
