#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "output/finish_progress.h"
#include "output/finish_steps.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/gated_steps.h"

namespace {

// Waits until condition holds, looking again and again; false when it never does. Only bounds a hang.
bool WaitFor(const std::function<bool()>& condition) {
    const ULONGLONG giveUp = GetTickCount64() + 20000;
    while (!condition()) {
        if (GetTickCount64() > giveUp)
            return false;
        Sleep(5);
    }
    return true;
}

// The window a finish runs over, as the main window would be: it counts its paints, the commands of its
// button and the keys it is handed.
class OwnerWindow {
public:
    OwnerWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FinishProgressTestOwner";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, windowClass.hInstance, nullptr);
        button = CreateWindowExW(0, L"BUTTON", L"button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, window,
                                 reinterpret_cast<HMENU>(ButtonId), windowClass.hInstance, nullptr);
        SetFocus(button);
        paints = 0;
        commands = 0;
        keys = 0;
    }
    ~OwnerWindow() { DestroyWindow(window); }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    // A press of the button and the key N, as the keyboard and the mouse hand them to the window.
    void PostInput() const {
        PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
        PostMessageW(button, WM_KEYUP, VK_SPACE, 0xC0000000);
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageW(window, WM_KEYDOWN, 'N', 0);
    }

    HWND window = nullptr;
    HWND button = nullptr;
    static inline std::atomic<int> paints{0};
    static inline std::atomic<int> commands{0};
    static inline std::atomic<int> keys{0};

private:
    static constexpr int ButtonId = 100;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            ++paints;
            return 0;
        }
        case WM_COMMAND:
            ++commands;
            return 0;
        case WM_KEYDOWN:
            ++keys;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }
};

void PumpWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The progress window as a person sees it, read from another thread while the window thread runs.
struct ProgressView {
    HWND window = nullptr;

    std::string Text() const { return platform::ReadWindowText(GetDlgItem(window, IDC_PROGRESS_TEXT)); }
    int BarPosition() const {
        return static_cast<int>(SendMessageW(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0));
    }
    int BarEnd() const {
        return static_cast<int>(SendMessageW(GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETRANGE, FALSE, 0));
    }
    HWND StopButton() const { return GetDlgItem(window, IDCANCEL); }
    // The text is shown whole on its one line, in the font the window gives it.
    bool TextFits() const {
        const HWND text = GetDlgItem(window, IDC_PROGRESS_TEXT);
        const std::wstring shown = platform::Widen(Text());
        const HDC dc = GetDC(text);
        const HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        SelectObject(dc, oldFont);
        ReleaseDC(text, dc);
        RECT client{};
        GetClientRect(text, &client);
        return size.cx <= client.right && size.cy <= client.bottom;
    }
    bool Shows(int done, int total) const {
        return Text() == std::to_string(done) + " / " + std::to_string(total) + " 枚" && BarPosition() == done &&
               BarEnd() == total;
    }
};

class FinishProgress : public ::testing::Test {
protected:
    void SetUp() override {
        SetFinishProgressDelay(0);
        windowThread = GetCurrentThreadId();
    }
    void TearDown() override { SetFinishProgressDelay(500); }

    // Runs count gated steps over the owner while script looks at the progress window from a thread of
    // its own and opens the gates; afterwards every gate opens, so that a script that lost its way
    // cannot hang the run. The number of steps that ran.
    int Run(GatedSteps& steps, int count, const std::function<void(ProgressView&)>& script) {
        std::thread scriptThread([&] {
            ProgressView view;
            if (steps.WaitBegun(0) && WaitFor([&] { return (view.window = FindProgress()) != nullptr; }))
                script(view);
            else
                lost = true;
            steps.OpenUpTo(count);
        });
        const int ran = RunFinishSteps(owner.window, count, steps.Step());
        scriptThread.join();
        EXPECT_FALSE(lost);
        EXPECT_FALSE(steps.GaveUp());
        return ran;
    }

    HWND FindProgress() const {
        HWND found = nullptr;
        EnumThreadWindows(
            windowThread,
            [](HWND window, LPARAM result) {
                wchar_t className[16] = {};
                GetClassNameW(window, className, 16);
                if (std::wstring(className) != L"#32770")
                    return TRUE;
                *reinterpret_cast<HWND*>(result) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found && GetWindow(found, GW_OWNER) == owner.window ? found : nullptr;
    }

    OwnerWindow owner;
    DWORD windowThread = 0;
    bool lost = false;
};

TEST_F(FinishProgress, ShowsHowManyStepsAreDoneOfTheTotalOverADisabledOwner) {
    GatedSteps steps;
    std::vector<bool> shown;
    HWND progress = nullptr;
    const int ran = Run(steps, 3, [&](ProgressView& view) {
        progress = view.window;
        for (int k = 0; k < 3; ++k) {
            shown.push_back(steps.WaitBegun(k) && WaitFor([&] { return view.Shows(k, 3); }) &&
                            IsWindowVisible(view.window) && !IsWindowEnabled(owner.window) &&
                            IsWindowEnabled(view.StopButton()));
            steps.OpenUpTo(k);
        }
    });
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(shown, std::vector<bool>(3, true));
    EXPECT_EQ(steps.Ended(), FirstSteps(3));
    EXPECT_FALSE(IsWindow(progress));
    EXPECT_TRUE(IsWindowEnabled(owner.window));
}

struct StopCase {
    const char* name;
    std::function<void(const ProgressView&)> stop;
};

TEST_F(FinishProgress, StopEndsTheRunAfterTheStepInHand) {
    const StopCase stops[] = {
        {"stop_button", [](const ProgressView& view) { PostMessageW(view.StopButton(), BM_CLICK, 0, 0); }},
        {"escape", [](const ProgressView& view) { PostMessageW(view.StopButton(), WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    for (const StopCase& stop : stops) {
        SCOPED_TRACE(stop.name);
        GatedSteps steps;
        bool stopTaken = false;
        const int ran = Run(steps, 5, [&](ProgressView& view) {
            steps.OpenUpTo(1);
            if (!steps.WaitBegun(2))
                return;
            stop.stop(view);
            // A stop that was taken cannot be given again.
            stopTaken = WaitFor([&] { return !IsWindowEnabled(view.StopButton()); });
        });
        EXPECT_TRUE(stopTaken);
        EXPECT_EQ(ran, 3);
        EXPECT_EQ(steps.Begun(), FirstSteps(3));
        EXPECT_EQ(steps.Ended(), FirstSteps(3));
    }
}

TEST_F(FinishProgress, TheOwnerPaintsAndAnswersButTakesNoInputWhileStepsRun) {
    GatedSteps steps;
    bool painted = false;
    bool answered = false;
    bool disabled = false;
    const int ran = Run(steps, 1, [&](ProgressView&) {
        disabled = !IsWindowEnabled(owner.window);
        const int paintsBefore = OwnerWindow::paints;
        InvalidateRect(owner.window, nullptr, TRUE);
        painted = WaitFor([&] { return OwnerWindow::paints > paintsBefore; });
        DWORD_PTR result = 0;
        answered = SendMessageTimeoutW(owner.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &result) != 0;
        owner.PostInput();
    });
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(answered);
    EXPECT_EQ(OwnerWindow::commands, 0);
    EXPECT_EQ(OwnerWindow::keys, 0);

    // The same input once the steps are over does reach the owner: the counts above could have moved.
    owner.PostInput();
    PumpWaitingMessages();
    // The space bar and the click each press the button.
    EXPECT_EQ(OwnerWindow::commands, 2);
    EXPECT_EQ(OwnerWindow::keys, 1);
}

TEST_F(FinishProgress, WaitsItsDelayBeforeItAppears) {
    GatedSteps steps;
    SetFinishProgressDelay(3600 * 1000);
    bool hiddenWhileRunning = false;
    const int ran = Run(steps, 2, [&](ProgressView& view) {
        steps.OpenUpTo(0);
        hiddenWhileRunning = steps.WaitBegun(1) && WaitFor([&] { return view.Shows(1, 2); }) &&
                             !IsWindowVisible(view.window) && !IsWindowEnabled(owner.window);
    });
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(hiddenWhileRunning);
}

TEST_F(FinishProgress, AQuitEndsTheRunAfterTheStepInHandAndIsLeftForTheOuterLoop) {
    GatedSteps steps;
    bool windowGone = false;
    const int ran = Run(steps, 3, [&](ProgressView& view) {
        steps.OpenUpTo(0);
        if (!steps.WaitBegun(1))
            return;
        PostThreadMessageW(windowThread, WM_QUIT, 7, 0);
        // The window goes while step 1 still waits at its gate: the run must wait for it all the same.
        windowGone = WaitFor([&] { return !IsWindow(view.window); });
    });
    EXPECT_TRUE(windowGone);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(steps.Ended(), FirstSteps(2));
    EXPECT_TRUE(IsWindowEnabled(owner.window));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

// A piece of work that waits for another station says so in the window until it ends.
TEST_F(FinishProgress, WorkThatWaitsForAnotherStationIsShownWaiting) {
    GatedSteps steps;
    bool shownWaiting = false;
    bool shownWhole = false;
    std::thread script([&] {
        ProgressView view;
        shownWaiting = steps.WaitBegun(0) && WaitFor([&] { return (view.window = FindProgress()) != nullptr; }) &&
                       WaitFor([&] { return view.Text() == WaitingForAnotherStation; });
        shownWhole = shownWaiting && view.TextFits();
        steps.OpenUpTo(0);
    });
    const bool ran = RunFinishWork(owner.window, [&](const std::function<void()>& waiting) {
        waiting();
        steps.Step()(0);
    });
    script.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shownWaiting);
    EXPECT_TRUE(shownWhole);
}

// A quit while a piece of work runs (the session ending during the backup) is a stop: the work ends,
// and what was to follow it is not done.
TEST_F(FinishProgress, AQuitDuringWorkIsAStop) {
    GatedSteps steps;
    std::thread script([&] {
        if (steps.WaitBegun(0))
            PostThreadMessageW(windowThread, WM_QUIT, 3, 0);
        WaitFor([&] { return FindProgress() == nullptr; });
        steps.OpenUpTo(0);
    });
    const bool ran = RunFinishWork(owner.window, [&](const std::function<void()>&) { steps.Step()(0); });
    script.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(steps.Ended(), FirstSteps(1));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

} // namespace
