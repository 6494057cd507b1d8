#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "finishing_fixture.h"
#include "res/resource.h"
#include "tests/support/camera_face.h"
#include "view/picture/image_geometry.h"
#include "view/picture/picture_layout.h"

namespace {

// The face picture on the card, the oldest, so that the standard card's pictures keep their places.
const char* const FaceName = "IMG_0000.JPG";

// "瞳孔指定" on a camera-sized face picture that the program opens on, marked as a person does it
// and finished into the destination folder.
class ProposedPupils : public Finishing {
protected:
    void SetUp() override {
        Finishing::SetUp();
        // Rendered once: a camera's 24 million pixels take a while to draw.
        static const std::vector<std::uint8_t> face = EncodeJpeg(RenderCameraPortrait(), 92);
        ASSERT_FALSE(face.empty());
        fixture::MakeFile(CardFolder + "\\" + FaceName, -1, std::string(face.begin(), face.end()));
        ExpectCardAsItIs();
    }

    void StartOnTheFace(std::vector<std::string> settings = {}) {
        settings.push_back("des=" + destination);
        Start(std::move(settings));
        program->Key('T');
        ASSERT_TRUE(program->Settle());
        ASSERT_EQ(program->Caption(), CardPath(FaceName));
        frameWhenMarked = program->ControlRect(IDC_PICTURE_FRAME);
    }

    // Where the fitted picture shows a point of the face, in client pixels.
    POINT Shown(Point own) const {
        const RECT& frame = frameWhenMarked;
        const Rect box{frame.left, frame.top, frame.right, frame.bottom};
        const Rect drawn = LayOutPicture(box, CameraFaceWidth, CameraFaceHeight, 0).drawRect;
        return {drawn.left + static_cast<LONG>(own.x * (drawn.right - drawn.left) / CameraFaceWidth),
                drawn.top + static_cast<LONG>(own.y * (drawn.bottom - drawn.top) / CameraFaceHeight)};
    }
    // A client point in image coordinates, as the program stores a mark placed there by hand.
    std::vector<double> ImagePoint(POINT at) const {
        const RECT& frame = frameWhenMarked;
        const Rect box{frame.left, frame.top, frame.right, frame.bottom};
        const Rect drawn = LayOutPicture(box, CameraFaceWidth, CameraFaceHeight, 0).drawRect;
        double point[2];
        ClientToImage(drawn, 0, at.x, at.y, at.x, at.y, point, point);
        return {point[0], point[1]};
    }

    // "瞳孔指定", then the wait of a person for what the look finds: the window takes input meanwhile,
    // showing the cursor of work under way, which gives way to the one before once the look is over.
    void PressAndAwaitLook() {
        const HCURSOR before = RunningProgram::Cursor();
        program->Click(IDC_MARK_PUPILS);
        ASSERT_TRUE(program->Settle());
        ASSERT_TRUE(program->WaitFor([&] { return RunningProgram::Cursor() == before; }));
    }

    void PressAndAccept() {
        PressAndAwaitLook();
        program->Key(VK_RETURN);
        ASSERT_TRUE(program->Settle());
    }

    // The four coordinates of the face's point file in the destination, once finished.
    std::vector<double> FinishedMarks() {
        FinishInto(IDC_MODE_ADD);
        const FileLines file = ReadLines(destination + "\\" + FaceName + ".pos");
        if (file.lines.size() != 6)
            return {};
        return {std::stod(file.lines[1]), std::stod(file.lines[2]), std::stod(file.lines[3]), std::stod(file.lines[4])};
    }

    // A stored mark in the face's own pixels lies within pixels of point.
    static void ExpectAt(const std::vector<double>& marks, int index, Point own, double pixels) {
        EXPECT_NEAR((marks[2 * index] + 0.5) * CameraFaceWidth, own.x, pixels) << "pupil " << index + 1;
        EXPECT_NEAR((0.5 - marks[2 * index + 1]) * CameraFaceHeight, own.y, pixels) << "pupil " << index + 1;
    }
};

TEST_F(ProposedPupils, ThePressAndEnterWriteBothPupilsToThePointFile) {
    StartOnTheFace();
    PressAndAccept();
    // Enter accepted: the program stays on the face.
    EXPECT_EQ(program->Caption(), CardPath(FaceName));
    const std::vector<double> marks = FinishedMarks();
    ASSERT_EQ(marks.size(), 4u);
    ExpectAt(marks, 0, CameraFaceLeftPupil, 0.5);
    ExpectAt(marks, 1, CameraFaceRightPupil, 0.5);
}

TEST_F(ProposedPupils, ACorrectionClickMovesOnlyTheNearerMark) {
    // Without the snap, the correction stands exactly where clicked.
    StartOnTheFace({"bSnapPupil=0"});
    PressAndAwaitLook();
    const POINT correction = Shown({CameraFaceLeftPupil.x - 3 * CameraPortraitIrisRadius(), CameraFaceLeftPupil.y});
    program->ClickAt(correction.x, correction.y);
    ASSERT_TRUE(program->Settle());
    program->Key(VK_RETURN);
    ASSERT_TRUE(program->Settle());
    const std::vector<double> marks = FinishedMarks();
    ASSERT_EQ(marks.size(), 4u);
    const std::vector<double> clicked = ImagePoint(correction);
    EXPECT_NEAR(marks[0], clicked[0], 1e-14);
    EXPECT_NEAR(marks[1], clicked[1], 1e-14);
    ExpectAt(marks, 1, CameraFaceRightPupil, 0.5);
}

TEST_F(ProposedPupils, ARightClickGivesUpAndKeepsTheMarksAccepted) {
    StartOnTheFace({"bSnapPupil=0"});
    PressAndAccept();
    PressAndAwaitLook();
    const POINT correction = Shown({CameraFaceRightPupil.x, CameraFaceRightPupil.y + 3 * CameraPortraitIrisRadius()});
    program->ClickAt(correction.x, correction.y);
    program->RightClickAt(correction.x, correction.y);
    ASSERT_TRUE(program->Settle());
    const std::vector<double> marks = FinishedMarks();
    ASSERT_EQ(marks.size(), 4u);
    ExpectAt(marks, 0, CameraFaceLeftPupil, 0.5);
    ExpectAt(marks, 1, CameraFaceRightPupil, 0.5);
}

TEST_F(ProposedPupils, ClosingWhileItLooksEndsTheProgramAsAlways) {
    StartOnTheFace();
    // The close comes while the full size is decoded or the eyes are searched: whatever the look still
    // uses stays until it is done.
    program->Click(IDC_MARK_PUPILS);
    program->CloseBox();
    ASSERT_TRUE(program->WaitForExit());
    EXPECT_EQ(program->ExitCode(), 0u);
}

TEST_F(ProposedPupils, WithProposalsTurnedOffTwoClicksMarkTheFace) {
    StartOnTheFace({"bProposePupils=0"});
    const double off = 0.3 * CameraPortraitIrisRadius();
    program->MarkPupils(Shown({CameraFaceLeftPupil.x + off, CameraFaceLeftPupil.y + off}),
                        Shown({CameraFaceRightPupil.x - off, CameraFaceRightPupil.y + off}));
    ASSERT_TRUE(program->Settle());
    // No Enter: the two clicks stored the marks, each snapped onto its pupil.
    const std::vector<double> marks = FinishedMarks();
    ASSERT_EQ(marks.size(), 4u);
    ExpectAt(marks, 0, CameraFaceLeftPupil, 0.5);
    ExpectAt(marks, 1, CameraFaceRightPupil, 0.5);
}

TEST_F(ProposedPupils, APictureWithoutAFaceProposesNothingAndTwoClicksMarkIt) {
    Start({"des=" + destination});
    MarkThePortraitPicture();
    FinishInto(IDC_MODE_ADD);
    EXPECT_EQ(Names(destination), (std::vector<std::string>{"IMG_0005.JPG", "IMG_0005.JPG.pos"}));
    ExpectPortraitPointFile(destination + "\\IMG_0005.JPG.pos");
}

} // namespace
