#include "app/main_dialog.h"
#include "app/settings.h"
#include "catalogue/info_file.h"
#include "res/resource.h"

namespace {

// WM_KEYDOWN's previous key state: the key was already down, so this is the keyboard's repeat.
constexpr LPARAM KeyRepeatBit = 1 << 30;

} // namespace

bool MainDialog::PreTranslateMessage(MSG& message) {
    // Every key goes to the key map, whichever control has the focus, so that Enter, Escape and Tab
    // mean only what the map says; the distance box alone keeps ordinary typing.
    const bool ours = message.hwnd == Window() || IsChild(Window(), message.hwnd);
    if (message.message == WM_KEYDOWN && ours && GetFocus() != Item(IDC_DISTANCE)) {
        // A held key repeats faster than a camera picture decodes: its steps show what is ready, and
        // only the picture it stops on is decoded, once it is released.
        keyHeld = (message.lParam & KeyRepeatBit) != 0;
        quickStep = keyHeld || StepInputWaiting();
        OnKeyDown(static_cast<UINT>(message.wParam));
        quickStep = false;
        return true;
    }
    if (message.message == WM_KEYUP && ours && keyHeld) {
        keyHeld = false;
        // The paint that follows once no input waits decodes the picture stopped on.
        if (pictureDeferred)
            InvalidateRect(Window(), nullptr, FALSE);
    }
    return ResizableDialog::PreTranslateMessage(message);
}

void MainDialog::OnKeyDown(UINT key) {
    switch (key) {
    case 'D':
    case VK_DELETE:
        OnDelete();
        break;
    case VK_RETURN:
        // While both pupils are proposed, Enter accepts them.
        if (!OnAcceptProposedPupils())
            OnNext();
        break;
    case 'N':
    case VK_UP:
        OnNext();
        break;
    case 'P':
    case VK_DOWN:
        OnPrevious();
        break;
    case 'T':
        OnFirst();
        break;
    case 'B':
        OnLast();
        break;
    case VK_SPACE:
        OnToggleCurrent();
        break;
    case 'A':
        OnSelectAll();
        break;
    case 'H':
        OnRotateLeft();
        break;
    case 'L':
        OnRotateRight();
        break;
    case 'I':
        OnShootingInfo();
        break;
    case 'Z':
        OnMagnifier();
        break;
    case 'F':
        OnToggleControls();
        break;
    case VK_RIGHT:
        OnStepFolder(GetKeyState(VK_CONTROL) < 0 ? FolderStep::Last : FolderStep::Next);
        break;
    case VK_LEFT:
        OnStepFolder(GetKeyState(VK_CONTROL) < 0 ? FolderStep::First : FolderStep::Previous);
        break;
    default:
        break;
    }
}

// The session ends without closing the window: the process is ended soon after this returns. The
// pictures' state is saved as closing saves it, but nothing is asked and nothing is refused, since
// the user is no longer there to answer.
void MainDialog::OnEndSession(bool ending) {
    if (!ending)
        return;
    StoreDistance();
    SaveInfoFile(catalogue);
}

void MainDialog::OnCancel() {
    // Selected pictures would be lost without a library to file them into: the user must finish or
    // clear the selection first.
    if (SettingImageLibrary().empty() && catalogue.AnySelected())
        return;
    StoreDistance();
    if (!SaveInfoFileOrTell(Leaving::Program))
        return;
    DropEyeLook();
    EndDialog(IDCANCEL);
}
