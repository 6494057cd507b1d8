#include "output/finish_steps.h"

#include <commctrl.h>

#include <atomic>
#include <memory>
#include <string>

#include "framework/dialog.h"
#include "output/finish_progress.h"
#include "output/step_worker.h"
#include "platform/window_text.h"
#include "res/resource.h"

namespace {

unsigned progressDelay = 500;

// Posted by the worker after each step and at the end; the window reads how far it got itself.
constexpr UINT StepReported = WM_APP + 1;
constexpr UINT_PTR AppearTimer = 1;

bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// A step, what it calls when it starts to wait for another station, and what tells it that the user
// stopped the run.
using WaitingStep =
    std::function<void(int, const std::function<void()>& waiting, const std::function<bool()>& givenUp)>;

// "処理中": the steps run on a worker while this window, modal over the main window, shows how many
// are done of the total and offers "中止". Its loop keeps every window of the thread painted and
// answering.
class FinishProgressDialog : public framework::Dialog {
public:
    FinishProgressDialog(HWND owner, int stepCount, const WaitingStep& stepFunction)
        : framework::Dialog(IDD_FINISH_PROGRESS, owner), count(stepCount), step(stepFunction) {}

    // Waits for the step in hand and tells how many steps ran; none when the window never came up.
    int StopSteps() { return worker ? worker->Stop() : 0; }
    // The user pressed "中止" (or Escape) while the window was up.
    bool Stopped() const { return stopped; }

    bool PreTranslateMessage(MSG& message) override {
        // The owner is disabled, but keys still reach whichever of its controls kept the focus while
        // this window waits to appear: no input reaches any other window until the steps are over.
        if (IsInput(message.message) && !IsOurs(message.hwnd))
            return true;
        return framework::Dialog::PreTranslateMessage(message);
    }

protected:
    bool OnInitDialog() override {
        framework::Dialog::OnInitDialog();
        SendMessageW(Item(IDC_PROGRESS_BAR), PBM_SETRANGE32, 0, count);
        ShowProgress(0);
        const HWND progress = Window();
        const std::function<void()> report = [progress] { PostMessageW(progress, StepReported, 0, 0); };
        const std::function<void()> waiting = [this, report] {
            waitingForStation = true;
            report();
        };
        const std::function<bool()> givenUp = [this] { return stopAsked.load(); };
        worker = std::make_unique<StepWorker>(
            count, [this, waiting, givenUp](int index) { step(index, waiting, givenUp); }, report);
        if (progressDelay == 0)
            Appear();
        else
            SetTimer(progress, AppearTimer, progressDelay, nullptr);
        // The focus stays where it is until the window appears.
        return false;
    }

    // Enter does not end the run.
    void OnOK() override {}

    // "中止", Escape: the picture in hand is finished, then the run ends.
    void OnCancel() override {
        stopped = true;
        stopAsked = true;
        worker->RequestStop();
        EnableWindow(Item(IDCANCEL), FALSE);
    }

    bool OnMessage(framework::WindowMessage& message) override {
        if (message.id == StepReported) {
            ShowProgress(worker->Done());
            if (worker->Ended())
                EndDialog(IDOK);
            return true;
        }
        // A window that goes before the run has ended (the loop quit) stops the run after the step in
        // hand.
        if (message.id == WM_DESTROY && worker) {
            stopAsked = true;
            worker->RequestStop();
        }
        if (message.id == WM_TIMER && message.wParam == AppearTimer) {
            KillTimer(Window(), AppearTimer);
            Appear();
            return true;
        }
        return framework::Dialog::OnMessage(message);
    }

    bool ShowsItselfLater() const override { return true; }

private:
    bool IsOurs(HWND addressee) const {
        return IsWindowVisible(Window()) && (addressee == Window() || IsChild(Window(), addressee));
    }

    void Appear() {
        ShowWindow(Window(), SW_SHOWNORMAL);
        SetFocus(Item(IDCANCEL));
    }

    void ShowProgress(int done) {
        platform::WriteWindowText(Item(IDC_PROGRESS_TEXT),
                                  waitingForStation ? std::string(WaitingForAnotherStation)
                                                    : std::to_string(done) + " / " + std::to_string(count) + " 枚");
        SendMessageW(Item(IDC_PROGRESS_BAR), PBM_SETPOS, static_cast<WPARAM>(done), 0);
    }

    const int count;
    const WaitingStep& step;
    bool stopped = false;
    // Set by the worker; read by the window when the worker's report comes.
    std::atomic<bool> waitingForStation{false};
    // Set by the window when the user stops the run or the window goes; read by the worker.
    std::atomic<bool> stopAsked{false};
    // Made last and stopped first: nothing of the window goes while a step may still report.
    std::unique_ptr<StepWorker> worker;
};

} // namespace

void SetFinishProgressDelay(unsigned milliseconds) { progressDelay = milliseconds; }

namespace {

struct StepsRun {
    int ran;
    bool stopped;
};

StepsRun RunUnderProgress(HWND owner, int count, const WaitingStep& step) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    FinishProgressDialog progress(owner, count, step);
    // Only the end of the run ends the window with IDOK: a quit, or a window destroyed from outside,
    // ends it before, which is a stop as much as "中止" is.
    const INT_PTR ended = progress.DoModal();
    const int ran = progress.StopSteps();
    return {ran, progress.Stopped() || ended != IDOK};
}

} // namespace

int RunFinishSteps(HWND owner, int count, const std::function<void(int)>& step) {
    return RunUnderProgress(owner, count,
                            [&step](int index, const std::function<void()>&, const std::function<bool()>&) {
                                step(index);
                            })
        .ran;
}

bool RunFinishWork(HWND owner, const std::function<void(const std::function<void()>& waiting)>& work) {
    return RunFinishWorkThatWaits(
        owner, [&work](const std::function<void()>& waiting, const std::function<bool()>&) { work(waiting); });
}

bool RunFinishWorkThatWaits(
    HWND owner,
    const std::function<void(const std::function<void()>& waiting, const std::function<bool()>& givenUp)>& work) {
    const StepsRun run =
        RunUnderProgress(owner, 1, [&work](int, const std::function<void()>& waiting,
                                           const std::function<bool()>& givenUp) { work(waiting, givenUp); });
    return run.ran == 1 && !run.stopped;
}
