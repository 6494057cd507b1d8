#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "face_window.h"
#include "platform/window_text.h"
#include "tests/support/message_box_answer.h"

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

// An event of the system, made reset by hand and closed with its owner.
struct TestEvent {
    TestEvent() = default;
    ~TestEvent() { CloseHandle(handle); }
    TestEvent(const TestEvent&) = delete;
    TestEvent& operator=(const TestEvent&) = delete;
    HANDLE handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// The look's search held at its start until the test lets it go: what the user does meanwhile, and in
// which order the answer comes, is up to the test, not to the machine.
class HeldLookWindow : public ProposedPupilsWindow {
protected:
    HeldLookWindow() {
        findEyePair = [this](const PicturePixels& pixels, int quarterTurns) {
            SetEvent(begun.handle);
            WaitForSingleObject(letGo.handle, LookLimitMilliseconds);
            return FindEyePairIn(pixels, quarterTurns);
        };
    }
    // The looker waits for its search when the window goes: it must not be left held.
    void TearDown() override {
        SetEvent(letGo.handle);
        ProposedPupilsWindow::TearDown();
    }

    // The press, and the window's messages until the look's search has begun: the full size is at
    // hand, and the search is held.
    PupilTracker* PressAndHold() {
        answeredBefore = dialog->eyePairLooker.LastAnswered();
        ClickButton(*dialog, IDC_MARK_PUPILS);
        while (WaitForSingleObject(begun.handle, 0) == WAIT_TIMEOUT)
            if (!HandleMessagesFor(LookLimitMilliseconds, begun.handle))
                break;
        return dynamic_cast<PupilTracker*>(dialog->tracker.get());
    }
    // Lets the search go and handles the window's messages once its answer has been posted.
    void LetGo() {
        SetEvent(letGo.handle);
        while (dialog->eyePairLooker.LastAnswered() == answeredBefore)
            std::this_thread::yield();
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        UpdateWindow(Window());
    }
    static bool WorkingCursorShown() { return GetCursor() == LoadCursorW(nullptr, IDC_APPSTARTING); }
    // A click with Shift at a point of the picture, exactly there: where it is in image coordinates.
    std::vector<double> ShiftClick(Point upright) {
        const POINT at = Fitted(upright);
        double clicked[2];
        ClientToImage(dialog->drawRect, shown->rotation, at.x, at.y, at.x, at.y, clicked, clicked);
        SendMouse(*dialog, WM_LBUTTONDOWN, at, MK_LBUTTON | MK_SHIFT);
        return {clicked[0], clicked[1]};
    }

    TestEvent begun;
    TestEvent letGo;
    // The look answered last before the press.
    std::uint64_t answeredBefore = 0;
};

TEST_F(HeldLookWindow, TheWindowTakesInputDuringTheLookAndItsLateAnswerIsShownOnlyWhileStillWanted) {
    const double oldMarks[4] = {-0.2, 0.1, 0.2, 0.1};
    std::vector<double> firstClick;
    const struct {
        const char* name;
        // What the user does while the search is held.
        std::function<void(PupilTracker& pupils)> meanwhile;
        // What stands once the answer has come: the marking goes on, both are proposed, the marks
        // placed by the marking, the picture shown.
        bool marking;
        bool proposed;
        int placed;
        int current;
    } cases[] = {
        {"a click with Shift is the first of two",
         [&](PupilTracker&) {
             firstClick = ShiftClick({FaceWidth / 2.0, FaceHeight / 2.0});
         },
         true, false, 1, 0},
        {"a right click gives up",
         [&](PupilTracker&) { SendMouse(*dialog, WM_RBUTTONDOWN, Fitted(LeftPupil), MK_RBUTTON); }, false, false, 0, 0},
        {"another picture", [&](PupilTracker&) { PressKey(*dialog, 'N'); }, true, false, 0, 1},
        {"a turn", [&](PupilTracker&) { PressKey(*dialog, 'L'); }, true, false, 0, 0},
        {"the finish, given up at its question",
         [&](PupilTracker&) {
             const MessageBoxAnswer answer(IDCANCEL);
             SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             EXPECT_EQ(answer.Shown(), 1);
         },
         true, false, 0, 0},
        {"Enter and the wheel wait for the answer",
         [&](PupilTracker& pupils) {
             PressKey(*dialog, VK_RETURN);
             POINT screen = Fitted(LeftPupil);
             ClientToScreen(Window(), &screen);
             SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
             UpdateWindow(Window());
             EXPECT_FALSE(pupils.Zoom().IsFitted());
             // Back to the fitted view, where the answer is looked at.
             SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
             UpdateWindow(Window());
             EXPECT_TRUE(pupils.Zoom().IsFitted());
             EXPECT_EQ(pupils.Proposals().State(), ProposalState::Looking);
         },
         true, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEvent(begun.handle);
        ResetEvent(letGo.handle);
        Show(Upright);
        std::copy(oldMarks, oldMarks + 2, Entry().pupil1);
        std::copy(oldMarks + 2, oldMarks + 4, Entry().pupil2);
        PupilTracker* pupils = PressAndHold();
        ASSERT_NE(pupils, nullptr);
        ASSERT_EQ(pupils->Proposals().State(), ProposalState::Looking);
        ASSERT_EQ(dialog->eyePairLooker.LastAnswered(), answeredBefore);
        // The window paints and says that it looks, with the cursor of work that takes input.
        InvalidateRect(Window(), nullptr, TRUE);
        UpdateWindow(Window());
        EXPECT_TRUE(NoticeShown());
        EXPECT_TRUE(WorkingCursorShown());
        SendMouse(*dialog, WM_MOUSEMOVE, Fitted(RightPupil), 0);

        c.meanwhile(*pupils);
        // A look given up takes its cursor with it at once; the one still wanted keeps it.
        EXPECT_EQ(WorkingCursorShown(), c.proposed);
        const int currentMeanwhile = dialog->catalogue.current;
        LetGo();
        ASSERT_GT(dialog->eyePairLooker.LastAnswered(), answeredBefore);
        EXPECT_FALSE(WorkingCursorShown());
        EXPECT_EQ(dialog->catalogue.current, c.current);
        EXPECT_EQ(currentMeanwhile, c.current);
        if (!c.marking) {
            // Given up: the old marks stand, and nothing was selected.
            EXPECT_EQ(dialog->tracker, nullptr);
            EXPECT_EQ(Entry().pupil1[0], oldMarks[0]);
            EXPECT_EQ(Entry().pupil2[1], oldMarks[3]);
            EXPECT_EQ(Entry().selected, 0);
            continue;
        }
        ASSERT_EQ(dialog->tracker.get(), pupils);
        EXPECT_EQ(pupils->Proposals().Shown(), c.proposed);
        ASSERT_EQ(pupils->Placed().count, c.placed);
        if (!firstClick.empty() && c.placed == 1) {
            // The click's mark stands where it was placed, and the second click ends the marking.
            EXPECT_EQ(pupils->Placed().marks[0].point[0], firstClick[0]);
            EXPECT_EQ(pupils->Placed().marks[0].point[1], firstClick[1]);
            const std::vector<double> second = ShiftClick(RightPupil);
            ASSERT_EQ(dialog->tracker, nullptr);
            EXPECT_EQ(Entry().pupil1[0], firstClick[0]);
            EXPECT_EQ(Entry().pupil1[1], firstClick[1]);
            EXPECT_EQ(Entry().pupil2[0], second[0]);
            EXPECT_EQ(Entry().selected, 1);
            firstClick.clear();
            continue;
        }
        if (c.proposed) {
            EXPECT_TRUE(OutlinedAt(LeftPupil));
            EXPECT_TRUE(OutlinedAt(RightPupil));
            PressKey(*dialog, VK_RETURN);
            ASSERT_EQ(dialog->tracker, nullptr);
            ExpectNear(Entry().pupil1, LeftPupil, 0.5);
            ExpectNear(Entry().pupil2, RightPupil, 0.5);
            EXPECT_EQ(Entry().selected, 1);
            continue;
        }
        // Nothing came of the look: clicks place the marks, and Enter is the next picture again.
        EXPECT_FALSE(NoticeShown());
        SendMouse(*dialog, WM_RBUTTONDOWN, Fitted(LeftPupil), MK_RBUTTON);
        ASSERT_EQ(dialog->tracker, nullptr);
    }
}

} // namespace
