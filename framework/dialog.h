#pragma once

#include <windows.h>

namespace framework {

class DataExchange;

// The window that a dialog, message box or file dialog opened without an owner belongs to: the
// innermost modal dialog running on this thread, or else the application's main window. A box opened
// from a second-level dialog thus disables that dialog, which cannot be ended underneath it.
HWND DefaultOwner();

// One message as a handler sees it; a handler that takes the message sets result.
struct WindowMessage {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
};

// A dialog built from a template, bound to this object for the window's life. DoModal runs the
// dialog's own message loop, which offers every message to PreTranslateMessage before the
// dialog's keyboard handling sees it.
class Dialog {
public:
    Dialog(int templateId, HWND parent);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    INT_PTR DoModal();
    // Creates the window without a loop of its own (for a caller that runs the loop itself).
    bool Create();

    HWND Window() const { return window; }
    HWND Item(int id) const { return GetDlgItem(window, id); }
    void EndDialog(int result);

    // save: controls into members; otherwise members into controls.
    bool UpdateData(bool save);

    virtual bool PreTranslateMessage(MSG& message);

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& exchange);

    // The dispatch of a derived dialog: maps a message to its handler and returns true when taken.
    // Messages it does not take go to the base class's OnMessage, and then to the dialog class.
    virtual bool OnMessage(WindowMessage& message);
    virtual bool OnCommand(int id, int notifyCode);

    // DoModal shows the window once it is made, unless the dialog shows it itself when it sees fit.
    virtual bool ShowsItselfLater() const { return false; }

    // What the window class does for a message when nobody handles it.
    LRESULT DefaultProcessing(const WindowMessage& message);

private:
    static INT_PTR CALLBACK DialogProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT id, WPARAM wParam, LPARAM lParam);
    HWND Owner() const;

    int templateId;
    HWND parent;
    HWND window = nullptr;
    bool modalLoopRunning = false;
    INT_PTR modalResult = -1;
};

} // namespace framework
