/*
 * Drives the running program from its selection keys to the finish button, then checks the files
 * left on disk. Three tests share the Finishing fixture, which marks one portrait picture and
 * walks through the destination dialog; the fourth works on a library folder of its own. Message
 * boxes are answered in the order the program raises them, and each answer also checks the
 * wording. Folder contents are compared after the program object has been reset.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "finishing_fixture.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// First line of an information file. The number of entries follows, then the entries as name, turn
// in degrees, selected or not, and a note: IMG_0002.JPG,90,1, is turned by 90, selected and has an
// empty note.
const std::string InfoHeader = "// image loader information file";

// The backup folder name of a replacing run at the local time t.
std::string BackupName(std::time_t t) {
    // localtime returns a pointer to a shared buffer, so the fields are copied before another call
    // can overwrite them. Months count from 0 and years from 1900: five past nine on 2 June 2024
    // becomes 20240602_0905.
    const std::tm local = *std::localtime(&t);
    char name[32];
    std::snprintf(name, sizeof(name), "%04d%02d%02d_%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return name;
}

// Both sides of a comparison go through this, which keeps the listing order of the folder out of
// the result.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Finishing, TheTypicalRunCopiesTheMarkedPictureWithItsPointFileAndEnds) {
    Start({"des=" + destination});
    // A picture selected but not marked goes nowhere.
    program->Key('T');
    // This key on the first picture gives one of the two selections counted below; marking the
    // portrait picture adds the other without a space key. B then returns to the newest picture,
    // where MarkThePortraitPicture has to begin.
    program->Key(VK_SPACE);
    program->Key('B');
    ASSERT_TRUE(program->Settle());
    MarkThePortraitPicture();
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 2");

    FinishInto(IDC_MODE_ADD);
    program.reset();
    EXPECT_EQ(Names(destination), (std::vector<std::string>{"IMG_0005.JPG", "IMG_0005.JPG.pos"}));
    EXPECT_EQ(fixture::ReadBytes(destination + "\\IMG_0005.JPG"), fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG"));
    ExpectPortraitPointFile(destination + "\\IMG_0005.JPG.pos");
}

TEST_F(Finishing, ReplaceModeMovesTheEarlierFilesIntoABackupFolderNamedAfterTheTime) {
    // The first two names are the ones the run writes itself, so their contents tell a moved file
    // from an overwritten one. The information file has to move as well, although this run puts no
    // new one in its place.
    const std::vector<std::pair<std::string, std::string>> earlier = {
        {"IMG_0005.JPG", "an earlier picture"},
        {"IMG_0005.JPG.pos", "an earlier point file"},
        {"_imageloader.txt", "an earlier information file"},
    };
    for (const auto& file : earlier)
        fixture::WriteBytes(destination + "\\" + file.first, file.second);
    fixture::MakeFolder(destination + "\\keep");
    fixture::WriteBytes(destination + "\\keep\\old.txt", "a folder stays where it is");

    Start({"des=" + destination});
    MarkThePortraitPicture();
    // The backup folder carries the minute of the run, which the test can only bracket. A run from
    // 10:59:58 to 11:00:01 may have made a name ending in _1059 or _1100, so the earlier is tried
    // first and the later taken if that folder does not exist.
    const std::time_t before = std::time(nullptr);
    FinishInto(IDC_MODE_REPLACE);
    const std::time_t after = std::time(nullptr);
    program.reset();

    std::string backup = BackupName(before);
    if (!fixture::Exists(destination + "\\" + backup))
        backup = BackupName(after);
    EXPECT_EQ(Sorted(Names(destination)),
              Sorted({"IMG_0005.JPG", "IMG_0005.JPG.pos", "keep\\", "keep\\old.txt", backup + "\\",
                      backup + "\\IMG_0005.JPG", backup + "\\IMG_0005.JPG.pos", backup + "\\_imageloader.txt"}));
    for (const auto& file : earlier)
        EXPECT_EQ(fixture::ReadBytes(destination + "\\" + backup + "\\" + file.first), file.second) << file.first;
    EXPECT_EQ(fixture::ReadBytes(destination + "\\keep\\old.txt"), "a folder stays where it is");
    EXPECT_EQ(fixture::ReadBytes(destination + "\\IMG_0005.JPG"), fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG"));
    ExpectPortraitPointFile(destination + "\\IMG_0005.JPG.pos");
}

// The ways out that copy nothing: the question when no selected picture is marked, a destination
// typed that does not exist, "戻る" and "強制終了".
TEST_F(Finishing, EndingWithoutCopyingAsksAndLeavesTheDestinationEmpty) {
    Start({"des=" + destination});
    // Selects the newest picture without marking it, so the finish button meets a selection with
    // no marked picture. Answering with cancel keeps the program running for the steps below.
    program->Key(VK_SPACE);
    program->Click(IDOK);
    EXPECT_EQ(program->AnswerMessageBox(IDCANCEL), L"選択画像がありません。処理を終了しますか？");
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());

    MarkThePortraitPicture();
    program->Click(IDOK);
    HWND dialog = program->WaitForDialog(RunningProgram::Captioned(DestinationCaption));
    ASSERT_NE(dialog, nullptr);
    RunningProgram::TypeText(dialog, IDC_DESTINATION_FOLDER, platform::Widen(destination + "\\missing"));
    RunningProgram::Press(dialog, IDOK);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"指定されたフォルダーは存在しません");
    // The message about the missing folder leaves the dialog open, so the same window handle still
    // serves here.
    RunningProgram::Press(dialog, IDC_BACK);
    ASSERT_TRUE(program->WaitFor([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(program->Caption(), CardPath("IMG_0005.JPG"));
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 2");
    EXPECT_EQ(program->Text(IDC_DISTANCE), L"63.5");

    program->Click(IDOK);
    dialog = program->WaitForDialog(RunningProgram::Captioned(DestinationCaption));
    ASSERT_NE(dialog, nullptr);
    // A new dialog starts from the default folder again.
    EXPECT_EQ(RunningProgram::ItemText(dialog, IDC_DESTINATION_FOLDER), platform::Widen(destination));
    // Escape goes back, as "戻る" does; "強制終了" asks before it leaves the marked picture uncopied.
    PostMessageW(GetDlgItem(dialog, IDC_DESTINATION_FOLDER), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(program->WaitFor([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(program->Text(IDC_DISTANCE), L"63.5");
    program->Click(IDOK);
    dialog = program->WaitForDialog(RunningProgram::Captioned(DestinationCaption));
    ASSERT_NE(dialog, nullptr);
    RunningProgram::Press(dialog, IDC_FORCE_END);
    // Two pictures are selected, yet the message counts 1, because the newest one has no pupils
    // marked.
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"印を付けた画像 1 枚はコピーされずに終了します。よろしいですか？");
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    EXPECT_EQ(Names(destination), std::vector<std::string>{});
}

// With an image library the card's selected pictures are filed by shooting date, marked or not, and
// each date folder's information file lists them after the entries it held. Pictures without a
// shooting date are named in the report, and the program stays.
TEST_F(ProgramOnCard, LibraryModeFilesTheSelectedCardPicturesIntoDateFolders) {
    const std::string library = fixture::FreshFolder("e2e_library");
    fixture::MakeFolder(library + "\\20240501");
    fixture::WriteBytes(library + "\\20240501\\EARLIER.JPG", "filed by an earlier run");
    const std::string earlierInfo = fixture::JoinLines({InfoHeader, "1", "EARLIER.JPG,0,1,kept"});
    fixture::WriteBytes(library + "\\20240501\\_imageloader.txt", earlierInfo);

    Start({"imageLibrary=" + library});
    // Selected: two pictures of 1 May (the second turned), the picture without Exif data, the file
    // that is no picture, and the portrait picture of 2 June; not the newest.
    program->Key('T');
    // T shows the first picture and each N goes one on, so the five spaces fall on IMG_0001 to
    // IMG_0005. H comes while IMG_0002 is shown and gives the 90 expected in the May file.
    for (UINT key : std::vector<UINT>{VK_SPACE, 'N', VK_SPACE, 'H', 'N', VK_SPACE, 'N', VK_SPACE, 'N', VK_SPACE})
        program->Key(key);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 5");
    program->Click(IDOK);
    EXPECT_EQ(program->AnswerMessageBox(IDOK),
              L"[" + platform::Widen(library) + L"]に撮影日時毎にフォルダーを作成して画像をコピーします");
    EXPECT_EQ(program->AnswerMessageBox(IDOK),
              NotDoneReport({{L"IMG_0003.JPG", L"撮影日時がない"}, {L"IMG_0004.JPG", L"撮影日時がない"}}));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 5");
    program.reset();

    EXPECT_EQ(Sorted(Names(library)), Sorted({"20240501\\", "20240501\\EARLIER.JPG", "20240501\\IMG_0001.JPG",
                                              "20240501\\IMG_0002.JPG", "20240501\\_imageloader.txt", "20240602\\",
                                              "20240602\\IMG_0005.JPG", "20240602\\_imageloader.txt"}));
    for (const char* copied : {"20240501\\IMG_0001.JPG", "20240501\\IMG_0002.JPG", "20240602\\IMG_0005.JPG"}) {
        // Drops the eight digits of the date and the backslash, nine characters in all, to get the
        // name on the card.
        const std::string name = std::string(copied).substr(9);
        // IMG_0002 must match byte for byte although it was turned: the turn is recorded in the
        // information file, not in the copy.
        EXPECT_EQ(fixture::ReadBytes(library + "\\" + copied), fixture::ReadBytes(CardFolder + "\\" + name)) << copied;
    }
    EXPECT_EQ(fixture::ReadBytes(library + "\\20240501\\EARLIER.JPG"), "filed by an earlier run");
    const FileLines may = ReadLines(library + "\\20240501\\_imageloader.txt");
    EXPECT_TRUE(may.complete);
    // The earlier entry keeps its note and its place, and the count goes from 1 to 3 for the two
    // pictures added.
    EXPECT_EQ(may.lines, (std::vector<std::string>{InfoHeader, "3", "EARLIER.JPG,0,1,kept", "IMG_0001.JPG,0,1,",
                                                   "IMG_0002.JPG,90,1,"}));
    const FileLines june = ReadLines(library + "\\20240602\\_imageloader.txt");
    EXPECT_TRUE(june.complete);
    EXPECT_EQ(june.lines, (std::vector<std::string>{InfoHeader, "1", "IMG_0005.JPG,0,1,"}));
    fixture::RemoveTree(library);
}

} // namespace
