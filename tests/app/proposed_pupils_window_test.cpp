#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "face_window.h"
#include "platform/window_text.h"

namespace {

// "瞳孔指定" on a whole face: both pupils proposed at once, accepted with Enter or corrected by a click.
class ProposedPupilsWindow : public FaceWindow {
protected:
    static void SetUpTestSuite() { WriteFaceFiles(RenderCameraPortrait()); }
    ProposedPupilsWindow() { irisRadius = CameraPortraitIrisRadius(); }

    // The press, and the window's messages until the look it starts is over.
    const PupilTracker* Press() {
        ClickButton(*dialog, IDC_MARK_PUPILS);
        const auto* pupils = dynamic_cast<const PupilTracker*>(dialog->tracker.get());
        if (pupils)
            AwaitLook(*pupils);
        return pupils;
    }
    // A point in image coordinates, in the shown file's own pixels.
    Point Own(const double point[2]) const {
        return {(point[0] + 0.5) * shown->Width(), (0.5 - point[1]) * shown->Height()};
    }
    // The outline of a circle found lies about the cross at a point of the upright face.
    bool OutlinedAt(Point upright) {
        const POINT at = Fitted(upright);
        return OutlineDistances(Window(), at.x + 0.5, at.y + 0.5, 40).size() > 8;
    }
    void ExpectNear(const double stored[2], Point upright, double pixels) {
        const Point own = Own(stored);
        const Point expected = shown->Own(upright);
        EXPECT_NEAR(own.x, expected.x, pixels);
        EXPECT_NEAR(own.y, expected.y, pixels);
    }
};

TEST_F(ProposedPupilsWindow, ThePressProposesBothPupilsLeftFirstAndEnterStoresThemAsTwoSnappedClicks) {
    for (const FaceFile* file : {&Upright, &Sideways}) {
        SCOPED_TRACE(file->name);
        Show(*file);
        SetWindowTextW(dialog->Item(IDC_DISTANCE), L"63.5");
        const PupilTracker* pupils = Press();
        ASSERT_NE(pupils, nullptr);
        ASSERT_TRUE(pupils->Proposals().Shown());
        // Both shown at once, each with its circle, and the line that says how to go on.
        EXPECT_TRUE(OutlinedAt(LeftPupil));
        EXPECT_TRUE(OutlinedAt(RightPupil));
        EXPECT_TRUE(NoticeShown());
        // Nothing is stored before Enter.
        EXPECT_EQ(Entry().pupil1[0], 0.0);
        EXPECT_EQ(Entry().selected, 0);

        PressKey(*dialog, VK_RETURN);
        ASSERT_EQ(dialog->tracker, nullptr);
        // Enter accepted instead of going on to the next picture.
        EXPECT_EQ(dialog->catalogue.current, 0);
        EXPECT_EQ(Entry().selected, 1);
        // pupil1 is the eye on the left of the picture as shown, also when the file holds it turned.
        ExpectNear(Entry().pupil1, LeftPupil, 0.5);
        ExpectNear(Entry().pupil2, RightPupil, 0.5);
        const std::vector<double> written = PointFileValues();
        // The point file holds them to 15 decimals.
        EXPECT_NEAR(written[0], Entry().pupil1[0], 1e-14);
        EXPECT_NEAR(written[3], Entry().pupil2[1], 1e-14);
        EXPECT_EQ(Entry().pd, 63.5);
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");
        // The circles stay outlined as after a snap, with the snap's notice.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(dialog->placedMarks.marks[i].placement, MarkPlacement::Pupil);
            EXPECT_GT(dialog->placedMarks.marks[i].radius, 0.0);
        }
        EXPECT_TRUE(OutlinedAt(LeftPupil));
        EXPECT_TRUE(OutlinedAt(RightPupil));
        EXPECT_TRUE(NoticeShown());
    }
}

TEST_F(ProposedPupilsWindow, ACorrectionClickReplacesOnlyTheNearerProposal) {
    Show(Upright);
    const PupilTracker* pupils = Press();
    ASSERT_NE(pupils, nullptr);
    ASSERT_TRUE(pupils->Proposals().Shown());
    const PlacedMarks proposed = pupils->Placed();

    // With Shift, exactly where clicked: an iris radius left of the left pupil, nearer to it.
    const POINT byHand = Fitted({LeftPupil.x - irisRadius, LeftPupil.y});
    double clicked[2];
    ClientToImage(dialog->drawRect, 0, byHand.x, byHand.y, byHand.x, byHand.y, clicked, clicked);
    SendMouse(*dialog, WM_LBUTTONDOWN, byHand, MK_LBUTTON | MK_SHIFT);
    ASSERT_NE(dialog->tracker, nullptr);
    EXPECT_EQ(pupils->Placed().marks[0].point[0], clicked[0]);
    EXPECT_EQ(pupils->Placed().marks[0].point[1], clicked[1]);
    EXPECT_EQ(pupils->Placed().marks[1].point[0], proposed.marks[1].point[0]);
    EXPECT_EQ(pupils->Placed().marks[1].point[1], proposed.marks[1].point[1]);
    // The old cross and circle gave way to the new cross, without a circle.
    EXPECT_FALSE(OutlinedAt(LeftPupil));
    EXPECT_TRUE(OutlinedAt(RightPupil));

    // Without Shift, the snap at the click: near the right pupil, it comes back onto it.
    SendMouse(*dialog, WM_LBUTTONDOWN, ClickNear(RightPupil), MK_LBUTTON);
    EXPECT_EQ(pupils->Placed().marks[1].placement, MarkPlacement::Pupil);
    EXPECT_EQ(pupils->Placed().marks[0].point[0], clicked[0]);

    PressKey(*dialog, VK_RETURN);
    ASSERT_EQ(dialog->tracker, nullptr);
    EXPECT_EQ(Entry().pupil1[0], clicked[0]);
    EXPECT_EQ(Entry().pupil1[1], clicked[1]);
    ExpectNear(Entry().pupil2, RightPupil, 0.5);
    EXPECT_EQ(Entry().selected, 1);
}

TEST_F(ProposedPupilsWindow, ARightClickKeepsTheOldMarksAndAClickBesideThePictureClearsThem) {
    const struct {
        const char* name;
        bool right;
        bool kept;
    } cases[] = {
        {"right click", true, true},
        {"left click beside the picture", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(Upright);
        Entry().pupil1[0] = -0.2;
        Entry().pupil1[1] = 0.1;
        Entry().pupil2[0] = 0.2;
        Entry().pupil2[1] = 0.1;
        const PupilTracker* pupils = Press();
        ASSERT_NE(pupils, nullptr);
        ASSERT_TRUE(pupils->Proposals().Shown());
        const POINT centre = Fitted({FaceWidth / 2.0, FaceHeight / 2.0});
        if (c.right)
            SendMouse(*dialog, WM_RBUTTONDOWN, centre, MK_RBUTTON);
        else
            SendMouse(*dialog, WM_LBUTTONDOWN, {dialog->hitRect.left - 3, centre.y}, MK_LBUTTON);
        ASSERT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(Entry().pupil1[0], c.kept ? -0.2 : 0.0);
        EXPECT_EQ(Entry().pupil2[1], c.kept ? 0.1 : 0.0);
        EXPECT_EQ(Entry().selected, 0);
        // Enter is the next picture again.
        PressKey(*dialog, VK_RETURN);
        EXPECT_EQ(dialog->catalogue.current, 1);
    }
}

TEST_F(ProposedPupilsWindow, TheProposalsGoWithTheirPicture) {
    Show(Upright);
    const PupilTracker* pupils = Press();
    ASSERT_NE(pupils, nullptr);
    ASSERT_TRUE(pupils->Proposals().Shown());
    // A key goes on to the other face while the marking goes on: its eyes are not the ones found.
    PressKey(*dialog, 'N');
    ASSERT_EQ(dialog->catalogue.current, 1);
    ASSERT_EQ(dialog->tracker.get(), pupils);
    EXPECT_FALSE(pupils->Proposals().Shown());
    EXPECT_EQ(pupils->Placed().count, 0);
    EXPECT_FALSE(NoticeShown());
    // Enter is the next picture again, and nothing was stored anywhere.
    PressKey(*dialog, VK_RETURN);
    EXPECT_NE(dialog->tracker, nullptr);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dialog->catalogue.entries[i].pupil1[0], 0.0) << i;
    SendMouse(*dialog, WM_RBUTTONDOWN, Fitted(LeftPupil), MK_RBUTTON);
}

TEST_F(ProposedPupilsWindow, WithoutProposalsOrWithoutAFaceTwoClicksMarkAsBefore) {
    // No face: a strip of the picture below the eyes, of a size of its own.
    const std::string noFace = *folder + "\\no_face.jpg";
    const std::vector<std::uint8_t> bytes = EncodeJpeg(Cut(RenderCameraPortrait(), 0, 2600, FaceWidth, 1400), 92);
    fixture::WriteBytes(noFace, std::string(bytes.begin(), bytes.end()));
    const struct {
        const char* name;
        const char* setting;
        bool face;
        ProposalState state;
        bool noticeBeforeClicks;
    } cases[] = {
        {"bProposePupils=0", "bProposePupils=0", true, ProposalState::NotLooked, false},
        {"no face", "bProposePupils=1", false, ProposalState::Refused, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::UseSettings({"bMaxScreen=0", c.setting});
        Show(Upright);
        if (!c.face) {
            std::vector<ImageEntry> entries(1);
            entries[0].SetPath(noFace);
            dialog->catalogue.Fill(std::move(entries));
            dialog->RefreshCurrentImage();
            UpdateWindow(Window());
        }
        const PupilTracker* pupils = Press();
        ASSERT_NE(pupils, nullptr);
        EXPECT_EQ(pupils->Proposals().State(), c.state);
        EXPECT_EQ(pupils->Placed().count, 0);
        EXPECT_EQ(NoticeShown(), c.noticeBeforeClicks);
        // Two clicks, with Shift exactly where clicked, end the marking and store both.
        const Rect& area = dialog->hitRect;
        const POINT first{area.left + (area.right - area.left) / 3, (area.top + area.bottom) / 2};
        const POINT second{area.left + 2 * (area.right - area.left) / 3, first.y};
        double expected[2][2];
        ClientToImage(dialog->drawRect, Entry().rotation, first.x, first.y, second.x, second.y, expected[0],
                      expected[1]);
        SendMouse(*dialog, WM_LBUTTONDOWN, first, MK_LBUTTON | MK_SHIFT);
        ASSERT_NE(dialog->tracker, nullptr);
        SendMouse(*dialog, WM_LBUTTONDOWN, second, MK_LBUTTON | MK_SHIFT);
        ASSERT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(Entry().pupil1[0], expected[0][0]);
        EXPECT_EQ(Entry().pupil1[1], expected[0][1]);
        EXPECT_EQ(Entry().pupil2[0], expected[1][0]);
        EXPECT_EQ(Entry().pupil2[1], expected[1][1]);
        EXPECT_EQ(Entry().selected, 1);
    }
}

} // namespace
