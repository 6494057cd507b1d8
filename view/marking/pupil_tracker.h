#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "catalogue/fit_rect.h"
#include "view/marking/eye_pair_look.h"
#include "view/marking/mark_notice_paint.h"
#include "view/marking/marking_zoom.h"
#include "view/marking/mouse_tracker.h"
#include "view/marking/pupil_proposals.h"
#include "view/marking/pupil_snap.h"
#include "view/picture/picture_holder.h"

// Places the two pupils with two left clicks inside the picture as shown, drawing cross-hair guide
// lines that follow the cursor. A click outside the picture ends the marking as cancelled, a right
// click ends it without touching the picture's marks. The wheel zooms the view in and out about the
// cursor, and each click is placed through the view it was made in. While snapping is on, a click
// without Shift moves its mark onto the centre of the eye found around it, outlines the circle found
// and says so in the notice. Drawing goes straight to the dialog's window.
//
// Told to propose, it has both eyes looked for in the picture's own pixels, off the window thread:
// where both are found it shows both marks at once, a left click replaces the nearer of them (by the
// snap at the click, or where clicked with Shift) and Accept ends the marking with both placed; where
// they are not, the notice says why and the two clicks place the marks. A left click before the answer
// gives the look up and places the first mark, as without proposals.
class PupilTracker : public MouseTracker {
public:
    // area: the picture as shown, rotation included, in client pixels; drawRect and rotation: where
    // the last paint fitted it; picture: the dialog's, not owned, the source of the zoomed views and
    // of the eyes looked for; notice: where the line of text about the placed marks goes.
    PupilTracker(const Rect& area, const Rect& drawRect, int rotation, PictureHolder& picture,
                 const NoticePlace& notice);

    int OnLButtonDown(UINT keys, int x, int y, HWND dialog) override;
    int OnRButtonDown(UINT keys, int x, int y, HWND dialog) override;
    void OnMouseMove(UINT keys, int x, int y, HWND dialog) override;
    void OnMouseWheel(UINT keys, int delta, int x, int y, HWND dialog) override;
    void OnPaint(HDC dc, const Rect& drawRect, int rotation) override;

    // Whether the clicks from now on look for an eye; off until told.
    void SetSnapping(bool on) { snapping = on; }
    // A left click at (x, y) with keys held would look for an eye: the picture's pixels are wanted.
    bool SearchesAt(UINT keys, int x, int y) const;

    // Says at once that the eyes are being looked for, and shows the cursor of work under way until
    // the look is over; the look itself runs elsewhere, and the marking takes input meanwhile.
    void ShowLooking(HWND dialog);
    // The look waits for the picture's own pixels before its search can begin.
    bool AwaitsPixels() const { return proposals.AwaitsPixels(); }
    // The turn the eyes are looked for at: the picture's as the tracker shows it.
    int QuarterTurns() const { return zoom.QuarterTurns(); }
    // The search numbered look has begun on the picture's pixels.
    void Searching(std::uint64_t look) { proposals.Searching(look); }
    // A search's answer has come: shown when it answers the look under way, else (a look given up, an
    // earlier one) left aside.
    void TakeLook(const EyePairLookAnswer& answer, HWND dialog);
    // The look under way, if any, is given up: its answer will not be shown, and clicks place the marks.
    void DropLook(HWND dialog);
    // The picture is to be shown turned by rotation, and repainted: a look under way for another turn is
    // given up, since which eye comes first depends on the turn.
    void Shows(int rotation);
    const PupilProposals& Proposals() const { return proposals; }
    // Ends the marking with the proposed marks placed, as two clicks place them; false (and nothing
    // done) unless proposals are shown.
    bool Accept(HWND dialog);
    // Another picture became current: what was found on the last one is forgotten, and clicks place
    // the marks.
    void ForgetProposals();

    // The placed pupils in image coordinates, in the order of the clicks; valid once both are placed.
    const double* FirstPupil() const { return placed.marks[0].point; }
    const double* SecondPupil() const { return placed.marks[1].point; }
    const PlacedMarks& Placed() const { return placed; }
    const MarkingZoom& Zoom() const { return zoom; }

private:
    // The cursor that says work goes on while input is taken, and the one it replaced, put back when
    // it goes.
    class WorkingCursor {
    public:
        WorkingCursor() : previous(SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING))) {}
        ~WorkingCursor() { SetCursor(previous); }
        WorkingCursor(const WorkingCursor&) = delete;
        WorkingCursor& operator=(const WorkingCursor&) = delete;

    private:
        HCURSOR previous;
    };

    // The look is over, by its answer or given up.
    void EndLook();
    void RemoveGuideLines(HDC dc);
    void DrawGuideLinesAt(HDC dc, POINT at);
    // The view as the zoom has it now, with the placed pupil and the notice on it.
    void DrawView(HDC dc);
    // Shows the view again with the marks as they now stand.
    void Redraw(HWND dialog);
    // The line of text the view shows now.
    std::string NoticeText() const;
    // The mark's cross at (x, y) and the outline of the circle found about it, if any.
    void DrawMark(HDC dc, const PlacedMark& mark, PixelPoint at) const;
    // A paint or a zoom shows this picture fitted into drawRect: the zoom starts from it, fitted,
    // unless it is the one the zoom already has.
    void Follow(const Rect& drawRect, int rotation);

    Rect area;
    // The guide lines are drawn with exclusive-or and taken away by drawing them again, so where they
    // stand must be known exactly; a flag rather than a position of (0, 0) marks that none are drawn,
    // since an area that touches the window's edge has guide lines at 0.
    bool guideDrawn = false;
    POINT guide{};
    PlacedMarks placed;
    PupilSnap snap;
    PupilProposals proposals;
    bool snapping = false;
    PictureHolder& picture;
    NoticePlace notice;
    MarkingZoom zoom;
    // The picture the zoom was made for: a picture loaded since is another one.
    std::uint64_t zoomedGeneration = 0;
    // Wheel turns smaller than a notch (fine-grained wheels) add up until they make one.
    int wheelRest = 0;
    // The turn the look under way is for.
    int lookTurns = 0;
    // Shown while a look is under way.
    std::optional<WorkingCursor> lookCursor;
};
