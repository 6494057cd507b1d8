/*
 * Takes the program through a finishing run and checks the point file it writes.
 * MarkThePortraitPicture has to run first: it stores the frame's rectangle, which
 * ExpectPortraitPointFile needs after the program has ended and can no longer be asked. FinishInto
 * builds on ChooseDestination, which stops before the confirming question.
 */
#include "finishing_fixture.h"

#include <regex>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "platform/text.h"
#include "res/resource.h"

const std::wstring DestinationCaption = L"コピー先フォルダーの指定";

std::wstring NotDoneReport(const std::vector<std::pair<std::wstring, std::wstring>>& pictures) {
    std::wstring text = std::to_wstring(pictures.size()) + L" 枚の画像を処理できませんでした。";
    for (const auto& picture : pictures)
        text += L"\r\n　" + picture.first + L"（" + picture.second + L"）";
    return text +
           L"\r\n\r\n選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
           L"してください。コピーできた画像はそのまま残ります。";
}

void Finishing::SetUp() {
    ProgramOnCard::SetUp();
    destination = fixture::FreshFolder("e2e_destination");
}

// The base is torn down before the folder is removed, so the destination still exists while the
// base cleans up.
void Finishing::TearDown() {
    ProgramOnCard::TearDown();
    fixture::RemoveTree(destination);
}

void Finishing::MarkThePortraitPicture() {
    // Needs the newest picture on show, since one step back must land on IMG_0005.
    program->Click(IDC_PREVIOUS);
    ASSERT_TRUE(program->Settle());
    ASSERT_EQ(program->Caption(), CardPath("IMG_0005.JPG"));
    frameWhenMarked = program->ControlRect(IDC_PICTURE_FRAME);
    const POINT centre = FrameCentre();
    program->MarkPupils({centre.x - 12, centre.y - 40}, {centre.x + 12, centre.y - 40});
    ASSERT_TRUE(program->Settle());
    program->TypeDistance("63.5");
    ASSERT_TRUE(program->Settle());
}

void Finishing::ChooseDestination(int modeButton) {
    program->Click(IDOK);
    HWND dialog = program->WaitForDialog(RunningProgram::Captioned(DestinationCaption));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(RunningProgram::ItemText(dialog, IDC_DESTINATION_FOLDER), platform::Widen(destination));
    // Add mode is the preset, so passing IDC_MODE_REPLACE really changes the choice.
    EXPECT_TRUE(RunningProgram::Checked(dialog, IDC_MODE_ADD));
    RunningProgram::Press(dialog, modeButton);
    RunningProgram::Press(dialog, IDOK);
}

void Finishing::FinishInto(int modeButton) {
    ChooseDestination(modeButton);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
    EXPECT_TRUE(program->WaitForExit());
}

void Finishing::ExpectPortraitPointFile(const std::string& path) const {
    const FileLines file = ReadLines(path);
    EXPECT_TRUE(file.complete) << "every line ends with CR LF";
    // A wrong line count ends the check here, because the lines are indexed up to 5 below.
    ASSERT_EQ(file.lines.size(), 6u) << path;
    EXPECT_EQ(file.lines[0], "Standard Point Information File");
    const std::regex fixed15("-?[0-9]\\.[0-9]{15}");
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_TRUE(std::regex_match(file.lines[i], fixed15)) << "line " << i + 1 << ": " << file.lines[i];
    // The 48 x 64 picture fills the frame's height or its width, whichever it meets first; its place
    // is known to a pixel.
    const double frameWidth = frameWhenMarked.right - frameWhenMarked.left;
    const double frameHeight = frameWhenMarked.bottom - frameWhenMarked.top;
    // A frame of 800 x 600 has a ratio of 1.33, above 0.75, so the picture is shown at 450 x 600.
    // The first point is then expected at -12 / 450 = -0.027 and 40 / 600 = 0.067, give or take 1
    // / 450 and 1 / 600. Client y grows downwards, so a click above the centre gives a positive v.
    const bool fillsHeight = frameWidth / frameHeight > 48.0 / 64.0;
    const double width = fillsHeight ? frameHeight * 48 / 64 : frameWidth;
    const double height = fillsHeight ? frameHeight : frameWidth * 64 / 48;
    const double expected[4] = {-12 / width, 40 / height, 12 / width, 40 / height};
    const double pixel[4] = {1 / width, 1 / height, 1 / width, 1 / height};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(std::stod(file.lines[i + 1]), expected[i], pixel[i]) << "line " << i + 2;
    // Both clicks were on one row of pixels.
    EXPECT_EQ(file.lines[2], file.lines[4]);
    EXPECT_EQ(file.lines[5], "63.5");
}
