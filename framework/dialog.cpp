#include "framework/dialog.h"

#include "framework/application.h"
#include "framework/data_exchange.h"
#include "framework/dialog_placement.h"

namespace framework {

namespace {
// Each modal loop keeps the one it runs inside of on its own stack frame and restores it when it ends.
thread_local HWND innermostModalDialog = nullptr;

// Messages whose result a dialog procedure returns itself instead of through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT id) {
    switch (id) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// The module whose resources hold the templates.
HINSTANCE TemplateInstance() {
    const Application* application = Application::Current();
    return application ? application->Instance() : GetModuleHandleW(nullptr);
}
} // namespace

HWND DefaultOwner() {
    if (innermostModalDialog && IsWindow(innermostModalDialog))
        return innermostModalDialog;
    const Application* application = Application::Current();
    return application ? application->MainWindow() : nullptr;
}

Dialog::Dialog(int dialogTemplateId, HWND parentWindow) : templateId(dialogTemplateId), parent(parentWindow) {}

Dialog::~Dialog() {
    if (window && IsWindow(window))
        DestroyWindow(window);
}

HWND Dialog::Owner() const { return parent ? parent : DefaultOwner(); }

bool Dialog::Create() {
    window = CreateDialogParamW(TemplateInstance(), MAKEINTRESOURCEW(templateId), Owner(), DialogProcedure,
                                reinterpret_cast<LPARAM>(this));
    return window != nullptr;
}

INT_PTR Dialog::DoModal() {
    HWND owner = Owner();
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);

    modalResult = -1;
    modalLoopRunning = true;
    if (!Create()) {
        modalLoopRunning = false;
        if (disableOwner)
            EnableWindow(owner, TRUE);
        return -1;
    }
    if (modalLoopRunning && !IsWindowVisible(window) && !ShowsItselfLater())
        ShowWindow(window, SW_SHOWNORMAL);
    const HWND outerModalDialog = innermostModalDialog;
    innermostModalDialog = window;

    MSG message{};
    // A window destroyed by other code ends the loop too; nothing could end it afterwards.
    while (modalLoopRunning && window) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Leave the quit request for whoever runs the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1)
            break;
        if (PreTranslateMessage(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    innermostModalDialog = outerModalDialog;
    // The owner must be enabled again before this window goes, or the system activates another
    // program's window.
    if (disableOwner)
        EnableWindow(owner, TRUE);
    if (window) {
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
    }
    return modalResult;
}

void Dialog::EndDialog(int result) {
    modalResult = result;
    if (modalLoopRunning) {
        modalLoopRunning = false;
        PostMessageW(window, WM_NULL, 0, 0);
        return;
    }
    if (window)
        DestroyWindow(window);
}

bool Dialog::UpdateData(bool save) {
    if (!window)
        return false;
    DataExchange exchange(window, save);
    DoDataExchange(exchange);
    return true;
}

bool Dialog::PreTranslateMessage(MSG& message) {
    if (!window)
        return false;
    if (message.hwnd != window && !IsChild(window, message.hwnd))
        return false;
    return IsDialogMessageW(window, &message) != 0;
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnMessage(WindowMessage&) { return false; }

bool Dialog::OnCommand(int id, int notifyCode) {
    if (notifyCode != BN_CLICKED)
        return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT Dialog::DefaultProcessing(const WindowMessage& message) {
    return DefWindowProcW(window, message.id, message.wParam, message.lParam);
}

INT_PTR CALLBACK Dialog::DialogProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog = nullptr;
    if (id == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
        dialog->window = window;
    } else {
        dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (!dialog)
        return FALSE;
    const INT_PTR result = dialog->Dispatch(id, wParam, lParam);
    if (id == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        dialog->window = nullptr;
    }
    return result;
}

INT_PTR Dialog::Dispatch(UINT id, WPARAM wParam, LPARAM lParam) {
    if (id == WM_INITDIALOG) {
        // Placed before the dialog's own initialisation, which may maximize it: the place is then the
        // one it returns to.
        if (TemplateGivesNoPosition(TemplateInstance(), templateId))
            CentreOverOwner(window);
        return OnInitDialog() ? TRUE : FALSE;
    }

    WindowMessage message{id, wParam, lParam};
    bool handled = OnMessage(message);
    if (!handled && id == WM_COMMAND)
        handled = OnCommand(LOWORD(wParam), HIWORD(wParam));
    if (!handled)
        return FALSE;
    if (ReturnsResultDirectly(id))
        return static_cast<INT_PTR>(message.result);
    if (window)
        SetWindowLongPtrW(window, DWLP_MSGRESULT, message.result);
    return TRUE;
}

} // namespace framework
