/*
 * Drives the pupil marking of a real dialog window with proposals turned off, and checks where
 * clicks end up. A press of the mark button starts a tracker, and each left click gives it one
 * mark, snapped to a pupil unless Shift or the setting prevents it. The tests then compare the
 * point file, the entry's stored values and the circles painted in the window with the known
 * pupils. A picture has to be shown before anything is clicked.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "face_window.h"

namespace {

// The snap of each click, the two clicks' marking without proposals.
class PupilSnapWindow : public FaceWindow {
protected:
    // With proposals off, the press starts no look for the eyes, so both marks come from the
    // test's own clicks.
    PupilSnapWindow() { settings = {"bMaxScreen=0", "bProposePupils=0"}; }
};

TEST_F(PupilSnapWindow, ClicksNearThePupilsInTheFittedViewStoreTheirCentresWithinHalfAPicturePixel) {
    for (const FaceFile* file : {&Upright, &Sideways}) {
        SCOPED_TRACE(file->name);
        Show(*file);
        Mark(ClickNear(LeftPupil), ClickNear(RightPupil), 0);
        const std::vector<double> written = PointFileValues();
        const Point pupils[] = {LeftPupil, RightPupil};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(::testing::Message() << "pupil " << i + 1);
            const Point own = file->Own(pupils[i]);
            // Stored points are fractions of the file's own size from its centre, with y upwards.
            // At a width of 4000, an x of -0.25 is pixel 1000; at a height of 3000, a y of 0.25 is
            // pixel 750.
            EXPECT_NEAR((written[2 * i] + 0.5) * file->Width(), own.x, 0.5);
            EXPECT_NEAR((0.5 - written[2 * i + 1]) * file->Height(), own.y, 0.5);
            EXPECT_EQ(dialog->placedMarks.marks[i].placement, MarkPlacement::Pupil);
        }
        EXPECT_EQ(Entry().selected, 1);

        // Each cross has the pupil's outline about it, as large as the fitted view shows the pupil.
        const double scale = static_cast<double>(dialog->drawRect.right - dialog->drawRect.left) / file->Width();
        // The pupil is a third of the iris: an iris radius of 90 at a scale of 0.2 is outlined at
        // 6 window pixels.
        const double shownRadius = IrisRadius() / 3 * scale;
        for (const Point& pupil : pupils) {
            const POINT at = Fitted(pupil);
            const std::vector<double> outline =
                OutlineDistances(Window(), at.x + 0.5, at.y + 0.5, static_cast<int>(shownRadius) + 6);
            // Without this, an empty outline would pass, since the loop below would compare
            // nothing.
            ASSERT_GT(outline.size(), 8u);
            for (const double distance : outline)
                EXPECT_NEAR(distance, shownRadius, 2.0);
        }
        EXPECT_TRUE(NoticeShown());

        // The outlines and the notice go when the picture changes.
        PressKey(*dialog, 'N');
        EXPECT_TRUE(OutlineDistances(Window(), Fitted(LeftPupil).x, Fitted(LeftPupil).y, 40).empty());
        EXPECT_FALSE(NoticeShown());
    }
}

TEST_F(PupilSnapWindow, TheOutlineFollowsTheZoom) {
    Show(Upright);
    ClickButton(*dialog, IDC_MARK_PUPILS);
    SendMouse(*dialog, WM_LBUTTONDOWN, ClickNear(LeftPupil), MK_LBUTTON);
    // The dialog owns the tracker, so this pointer is good only until the marking ends.
    const auto* pupils = dynamic_cast<const PupilTracker*>(dialog->tracker.get());
    ASSERT_NE(pupils, nullptr);
    ASSERT_EQ(pupils->Placed().count, 1);
    EXPECT_TRUE(NoticeShown());
    // Zoomed in as far as the wheel goes about the pupil.
    POINT screen = Fitted(LeftPupil);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the button messages.
    ClientToScreen(Window(), &screen);
    for (int notch = 0; notch < 20; ++notch)
        SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    UpdateWindow(Window());
    ASSERT_EQ(pupils->Zoom().Scale(), 4.0);
    // The guide lines, turning the green cross yellow where they cross it, go to the view's corner.
    const Rect& view = pupils->Zoom().View();
    SendMouse(*dialog, WM_MOUSEMOVE, {view.left + 1, view.top + 1}, 0);
    const PixelPoint at = pupils->Zoom().ImageToClient(pupils->Placed().marks[0].point);
    // The mark's radius is in picture pixels, so at scale 4 a radius of 30 is drawn at 120.
    const double shownRadius = pupils->Placed().marks[0].radius * 4.0;
    const std::vector<double> outline =
        OutlineDistances(Window(), at.x + 0.5, at.y + 0.5, static_cast<int>(shownRadius) + 6);
    ASSERT_GT(outline.size(), 100u);
    for (const double distance : outline)
        EXPECT_NEAR(distance, shownRadius, 2.0);
    // The notice stays over the zoomed view.
    EXPECT_TRUE(NoticeShown());
    // Gives up the marking, which still lacks its second click.
    SendMouse(*dialog, WM_RBUTTONDOWN, Fitted(LeftPupil), MK_RBUTTON);
}

TEST_F(PupilSnapWindow, ShiftOrTheSettingTurnedOffPlacesTheMarksExactlyWhereClicked) {
    const struct {
        const char* name;
        WPARAM keys;
        const char* setting;
    } cases[] = {
        {"Shift held", MK_SHIFT, "bSnapPupil=1"},
        {"bSnapPupil=0", 0, "bSnapPupil=0"},
    };
    // Each case leaves just one cause for the missing snap: Shift with the setting on, or the
    // setting off without Shift.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::UseSettings({"bMaxScreen=0", "bProposePupils=0", c.setting});
        Show(Upright);
        const POINT first = ClickNear(LeftPupil);
        const POINT second = ClickNear(RightPupil);
        double expected[2][2];
        // The same conversion of the same clicks, so the stored values must match exactly, without
        // a tolerance.
        ClientToImage(dialog->drawRect, 0, first.x, first.y, second.x, second.y, expected[0], expected[1]);
        Mark(first, second, c.keys);
        EXPECT_EQ(Entry().pupil1[0], expected[0][0]);
        EXPECT_EQ(Entry().pupil1[1], expected[0][1]);
        EXPECT_EQ(Entry().pupil2[0], expected[1][0]);
        EXPECT_EQ(Entry().pupil2[1], expected[1][1]);
        EXPECT_TRUE(OutlineDistances(Window(), first.x, first.y, 40).empty());
        EXPECT_FALSE(NoticeShown());
    }
}

} // namespace
