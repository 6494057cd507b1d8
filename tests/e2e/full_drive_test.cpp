#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "finishing_fixture.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// The fixed test drive S: on a file system of 1 MiB.
const std::string SmallDrive = "S:\\";
const std::string Filler = SmallDrive + "filler";

const std::wstring LibraryQuestion(const std::string& library) {
    return L"[" + platform::Widen(library) + L"]に撮影日時毎にフォルダーを作成して画像をコピーします";
}

// Writes one file until the drive takes no more.
void FillTheDrive() {
    HANDLE file = CreateFileW(platform::Widen(Filler).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string piece(4096, 'f');
    DWORD written = 0;
    while (WriteFile(file, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) && written != 0) {
    }
    CloseHandle(file);
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(platform::Widen(SmallDrive).c_str(), &free, nullptr, nullptr));
    ASSERT_LT(free.QuadPart, 4096u);
}

// The card's pictures go to a drive that is full: nothing of them is left there, the user is told,
// the program stays with every mark and selection, and once there is room again a second finish
// completes them and ends the program.
class FullDrive : public Finishing {
protected:
    void SetUp() override {
        Finishing::SetUp();
        ULARGE_INTEGER total{};
        if (!GetDiskFreeSpaceExW(platform::Widen(SmallDrive).c_str(), nullptr, &total, nullptr) ||
            total.QuadPart > 4u << 20)
            GTEST_SKIP() << "S: is no small file system here (mounting one needs root)";
        fixture::RemoveTree(SmallDrive + "dest");
        fixture::RemoveTree(SmallDrive + "library");
        fixture::RemoveTree(Filler);
    }
    void TearDown() override {
        Finishing::TearDown();
        fixture::RemoveTree(SmallDrive + "dest");
        fixture::RemoveTree(SmallDrive + "library");
        fixture::RemoveTree(Filler);
    }
};

TEST_F(FullDrive, AddModeSaysSoKeepsTheMarksAndCompletesOnceThereIsRoom) {
    const std::string target = SmallDrive + "dest";
    fixture::MakeFolder(target);
    FillTheDrive();
    fixture::RemoveTree(destination);
    destination = target;
    Start({"des=" + target});
    MarkThePortraitPicture();
    ChooseDestination(IDC_MODE_ADD);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
    EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0005.JPG", L"空き容量不足"}}));
    ASSERT_TRUE(program->Settle());
    ASSERT_TRUE(program->Running());
    EXPECT_EQ(Names(target), std::vector<std::string>{});
    EXPECT_EQ(program->Caption(), CardPath("IMG_0005.JPG"));
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
    EXPECT_EQ(program->Text(IDC_DISTANCE), L"63.5");

    fixture::RemoveTree(Filler);
    ChooseDestination(IDC_MODE_ADD);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    EXPECT_EQ(Names(target), (std::vector<std::string>{"IMG_0005.JPG", "IMG_0005.JPG.pos"}));
    EXPECT_EQ(fixture::ReadBytes(target + "\\IMG_0005.JPG"), fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG"));
    ExpectPortraitPointFile(target + "\\IMG_0005.JPG.pos");
}

TEST_F(FullDrive, LibraryModeSaysSoKeepsTheSelectionAndCompletesOnceThereIsRoom) {
    const std::string library = SmallDrive + "library";
    fixture::MakeFolder(library);
    FillTheDrive();
    Start({"imageLibrary=" + library});
    // The two newest pictures, of two days.
    program->Key(VK_SPACE);
    program->Key('P');
    program->Key(VK_SPACE);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 2");
    program->Click(IDOK);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), LibraryQuestion(library));
    EXPECT_EQ(program->AnswerMessageBox(IDOK),
              NotDoneReport({{L"IMG_0005.JPG", L"空き容量不足"}, {L"IMG_0006.JPG", L"空き容量不足"}}));
    ASSERT_TRUE(program->Settle());
    ASSERT_TRUE(program->Running());
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 2");
    // No picture and no information file: at most the empty date folders.
    for (const std::string& name : Names(library))
        EXPECT_EQ(name.back(), '\\') << name;

    fixture::RemoveTree(Filler);
    program->Click(IDOK);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), LibraryQuestion(library));
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    EXPECT_EQ(Names(library),
              (std::vector<std::string>{"20240602\\", "20240602\\IMG_0005.JPG", "20240602\\_imageloader.txt",
                                        "20240703\\", "20240703\\IMG_0006.JPG", "20240703\\_imageloader.txt"}));
    EXPECT_EQ(fixture::ReadBytes(library + "\\20240602\\IMG_0005.JPG"),
              fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG"));
    EXPECT_EQ(ReadLines(library + "\\20240703\\_imageloader.txt").lines,
              (std::vector<std::string>{"// image loader information file", "1", "IMG_0006.JPG,0,1,"}));
}

// The card is pulled (its folder gone) between the question and the copy: every picture is named as
// unreadable and the program stays, so that the card can go in again and the finish be repeated.
TEST_F(ProgramOnCard, ACardPulledBeforeTheCopyLeavesTheProgramWithItsSelection) {
    const std::string library = fixture::FreshFolder("e2e_library");
    Start({"imageLibrary=" + library});
    program->Key(VK_SPACE);
    program->Key('P');
    program->Key(VK_SPACE);
    program->Click(IDOK);
    ASSERT_NE(program->WaitForDialog(RunningProgram::IsMessageBox), nullptr);
    fixture::RemoveTree(CardFolder);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), LibraryQuestion(library));
    EXPECT_EQ(program->AnswerMessageBox(IDOK),
              NotDoneReport({{L"IMG_0005.JPG", L"元の画像を読めない"}, {L"IMG_0006.JPG", L"元の画像を読めない"}}));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 2");
    program.reset();
    ExpectCardAsItIs();
    EXPECT_EQ(Names(library), std::vector<std::string>{});
    fixture::RemoveTree(library);
}

} // namespace
