#pragma once

#include <windows.h>

#include <vector>

#include "framework/dialog.h"
#include "layout/anchor.h"

// A dialog whose registered controls follow anchor points of its client area while it is resized,
// with a size grip in the bottom-right corner and its first size as the smallest it may become.
class ResizableDialog : public framework::Dialog {
public:
    ResizableDialog(int dialogTemplateId, HWND parentWindow);

    // Registers a child; call while the dialog still has its first size, since offsets are measured
    // now. A window that does not exist or is no child of this dialog is refused (false), and one
    // destroyed later is passed over, so neither ever stops a layout pass.
    bool AttachAnchors(HWND control, Anchor topLeft, Anchor bottomRight);
    bool AttachAnchors(int controlId, Anchor topLeft, Anchor bottomRight);

    // Makes the window and its smallest size wider by extra pixels, for room found only once the
    // controls are measured; registered controls follow as in any resize.
    void WidenBy(int extra);

    void SetGripVisible(BOOL visible);
    void RelayoutControls();
    void UpdateGripRect();

protected:
    bool OnInitDialog() override;
    bool OnMessage(framework::WindowMessage& message) override;

    LRESULT OnNcHitTest(const framework::WindowMessage& message);
    void OnGetMinMaxInfo(MINMAXINFO& info);
    void OnSize(const framework::WindowMessage& message);
    void OnDestroy();
    void OnPaint();
    // A child's rectangle in client coordinates.
    RECT ControlRect(HWND control) const;
    // The size grip, for a derived dialog that paints its client area itself.
    void PaintGrip(HDC dc);

private:
    struct AnchoredControl {
        HWND window;
        int tracksHorizontalScroll;
        int repaintAfterLayout;
        Anchor topLeftAnchor;
        POINT topLeftOffset;
        Anchor bottomRightAnchor;
        POINT bottomRightOffset;
    };

    bool IsOwnChild(HWND control) const;

    int gripVisible = 1;
    int initialized = 0;
    SIZE gripSize{};
    RECT gripRect{};
    SIZE minTrackSize{};
    std::vector<AnchoredControl> anchored;
};
