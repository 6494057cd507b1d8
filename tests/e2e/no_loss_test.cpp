#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "finishing_fixture.h"
#include "memory_card.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// What stands in the way of a write, made while the program runs.
enum Obstacle { Locked, Vanished };

// A file held open by this process, without sharing, as another program holding it would.
class HeldOpen {
public:
    explicit HeldOpen(const std::string& path)
        : handle(CreateFileW(platform::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

private:
    HANDLE handle;
};

// The fixed drive R: is a file system that no one can write, root included, made by the test set-up
// with an empty "destination" and "library" and a "pictures" folder listed in its information file.
const char* const ReadOnlyDrive = "R:\\";
const char* const NoReadOnlyDrive = "no read-only drive R: (mounting it needs root)";

// The program says that the picture could not be written, stays, and nothing came into folder.
void ExpectWriteProtectedReport(std::unique_ptr<RunningProgram>& program, const wchar_t* picture,
                                const std::string& folder) {
    EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{picture, L"書き込み禁止"}}));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    program.reset();
    EXPECT_EQ(Names(folder), std::vector<std::string>{});
}

const std::string EarlierPicture = "an earlier copy of the picture";
const std::string EarlierPointFile = "an earlier point file";
const std::string EarlierInfo = "an earlier information file";

struct DestinationCase {
    const char* name;
    // The files of the destination that are held open.
    std::vector<const char*> held;
    // The earlier files are the marked picture itself and an earlier point file for it, as a finish
    // done before leaves them; else a different picture of the same name.
    bool samePicture;
    // The reason the report gives, or empty when the finish completes under a new name (which the
    // report says) and the program ends.
    std::wstring reason;
    std::vector<std::string> names;
};

// A picture that cannot be placed, or a point file that cannot be replaced, leaves the earlier files of
// the destination as they were, no point file claims a picture that was not copied, the user is told,
// and the program stays.
class BlockedDestination : public Finishing {
protected:
    void FinishAgainst(const DestinationCase& test) {
        SCOPED_TRACE(test.name);
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        const std::string earlierPicture =
            test.samePicture ? fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG") : EarlierPicture;
        fixture::WriteBytes(destination + "\\IMG_0005.JPG", earlierPicture);
        fixture::WriteBytes(destination + "\\IMG_0005.JPG.pos", EarlierPointFile);
        {
            std::vector<std::unique_ptr<HeldOpen>> held;
            for (const char* name : test.held)
                held.push_back(std::make_unique<HeldOpen>(destination + "\\" + name));
            Start({"des=" + destination});
            MarkThePortraitPicture();
            ChooseDestination(IDC_MODE_ADD);
            EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
            if (test.reason.empty()) {
                EXPECT_EQ(program->AnswerMessageBox(IDOK),
                          L"同じ名前の別の画像があったため、次の画像は新しい名前でコピーし"
                          L"ました。\r\n　IMG_0005.JPG → IMG_0005_2.JPG");
                EXPECT_TRUE(program->WaitForExit());
            } else {
                EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0005.JPG", test.reason}}));
                ASSERT_TRUE(program->Settle());
                EXPECT_TRUE(program->Running());
                EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
            }
            program.reset();
        }
        EXPECT_EQ(Names(destination), test.names);
        EXPECT_EQ(fixture::ReadBytes(destination + "\\IMG_0005.JPG"), earlierPicture);
        EXPECT_EQ(fixture::ReadBytes(destination + "\\IMG_0005.JPG.pos"), EarlierPointFile);
    }
};

TEST_F(BlockedDestination, FilesHeldOpenByAnotherProgramStayAsTheyWere) {
    const std::vector<std::string> earlierPair = {"IMG_0005.JPG", "IMG_0005.JPG.pos"};
    const DestinationCase cases[] = {
        {"the earlier picture held open", {"IMG_0005.JPG"}, true, L"他のプログラムが使用中", earlierPair},
        // The picture and its point file are one pair: the point file is not replaced alone.
        {"the earlier point file held open", {"IMG_0005.JPG.pos"}, true, L"他のプログラムが使用中", earlierPair},
        // A different picture of the name is left alone anyway: the new one goes under a free name.
        {"the point file of a different earlier picture held open",
         {"IMG_0005.JPG.pos"},
         false,
         L"",
         {"IMG_0005.JPG", "IMG_0005.JPG.pos", "IMG_0005_2.JPG", "IMG_0005_2.JPG.pos"}},
    };
    for (const DestinationCase& test : cases)
        FinishAgainst(test);
}

// A destination that no one can write: nothing is written, and the user is told.
TEST_F(Finishing, AReadOnlyDestinationTakesNothingAndSaysSo) {
    destination = std::string(ReadOnlyDrive) + "destination";
    if (!fixture::Exists(destination))
        GTEST_SKIP() << NoReadOnlyDrive;
    Start({"des=" + destination});
    MarkThePortraitPicture();
    ChooseDestination(IDC_MODE_ADD);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
    ExpectWriteProtectedReport(program, L"IMG_0005.JPG", destination);
}

// A library that no one can write gets no date folder, and the user is told.
TEST_F(ProgramOnCard, AReadOnlyLibraryTakesNothingAndSaysSo) {
    const std::string library = std::string(ReadOnlyDrive) + "library";
    if (!fixture::Exists(library))
        GTEST_SKIP() << NoReadOnlyDrive;
    Start({"imageLibrary=" + library});
    program->Key(VK_SPACE);
    program->Click(IDOK);
    EXPECT_NE(program->AnswerMessageBox(IDOK), L"");
    ExpectWriteProtectedReport(program, L"IMG_0006.JPG", library);
}

// The earlier picture held open cannot go into the backup; it stays, unchanged, while the other
// files are backed up, no new point file stands beside it, and the user is told.
TEST_F(Finishing, ReplaceModeKeepsAHeldPictureAndBacksUpTheRest) {
    fixture::WriteBytes(destination + "\\IMG_0005.JPG", EarlierPicture);
    fixture::WriteBytes(destination + "\\IMG_0005.JPG.pos", EarlierPointFile);
    fixture::WriteBytes(destination + "\\_imageloader.txt", EarlierInfo);
    {
        HeldOpen held(destination + "\\IMG_0005.JPG");
        Start({"des=" + destination});
        MarkThePortraitPicture();
        ChooseDestination(IDC_MODE_REPLACE);
        EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
        EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0005.JPG", L"他のプログラムが使用中"}}));
        ASSERT_TRUE(program->Settle());
        EXPECT_TRUE(program->Running());
        program.reset();
    }
    const std::vector<std::string> names = Names(destination);
    ASSERT_EQ(names.size(), 4u);
    const std::string backup = names[0].substr(0, names[0].size() - 1);
    EXPECT_EQ(names, (std::vector<std::string>{backup + "\\", backup + "\\IMG_0005.JPG.pos",
                                               backup + "\\_imageloader.txt", "IMG_0005.JPG"}));
    EXPECT_EQ(fixture::ReadBytes(destination + "\\IMG_0005.JPG"), EarlierPicture);
    EXPECT_EQ(fixture::ReadBytes(destination + "\\" + backup + "\\IMG_0005.JPG.pos"), EarlierPointFile);
    EXPECT_EQ(fixture::ReadBytes(destination + "\\" + backup + "\\_imageloader.txt"), EarlierInfo);
}

// A quit (the session ending, say) while the replace backup moves the destination's files aside stops
// the backup as "中止" does, between two files, and nothing is copied: every earlier file is whole in
// the backup or where it was, and the report, shown before the program ends, says which.
TEST_F(Finishing, AQuitDuringTheReplaceBackupStopsItAndTheReportSaysWhereEachFileIs) {
    std::vector<std::string> earlier;
    std::vector<std::unique_ptr<HeldOpen>> held;
    for (int i = 1; i <= 12; ++i) {
        earlier.push_back("EARLIER_" + std::to_string(i) + ".JPG");
        fixture::WriteBytes(destination + "\\" + earlier.back(), "an earlier picture " + std::to_string(i));
        // Every other file held open by another program: its move is tried again for a while before it
        // stays, which keeps the backup going until the quit comes.
        if (i % 2 == 0)
            held.push_back(std::make_unique<HeldOpen>(destination + "\\" + earlier.back()));
    }
    Start({"des=" + destination});
    MarkThePortraitPicture();
    ChooseDestination(IDC_MODE_REPLACE);
    EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
    ASSERT_NE(program->WaitForDialog(RunningProgram::Captioned(L"処理中")), nullptr);
    program->Quit();
    const std::wstring report = program->AnswerMessageBox(IDOK);
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    held.clear();

    std::string backup;
    for (const std::string& name : Names(destination)) {
        if (name.back() == '\\')
            backup = name.substr(0, name.size() - 1);
    }
    ASSERT_FALSE(backup.empty());
    const std::wstring movedHead = L"次のファイルはバックアップフォルダー[" + platform::Widen(destination + "\\" + backup) +
                                   L"]に移しました。";
    const std::wstring stayedHead = L"次のファイルは元の場所にそのままあります。";
    EXPECT_EQ(report.rfind(L"入替えコピーを中止しました。画像はコピーしていません。", 0), 0u) << report;
    const size_t movedAt = report.find(movedHead);
    const size_t stayedAt = report.find(stayedHead);
    ASSERT_NE(movedAt, std::wstring::npos) << report;
    ASSERT_NE(stayedAt, std::wstring::npos) << report;
    const std::wstring movedPart = report.substr(movedAt, stayedAt - movedAt);
    const std::wstring stayedPart = report.substr(stayedAt);
    int unheldStayed = 0;
    for (size_t i = 0; i < earlier.size(); ++i) {
        const std::string& name = earlier[i];
        const std::string bytes = "an earlier picture " + std::to_string(i + 1);
        const bool inBackup = fixture::Exists(destination + "\\" + backup + "\\" + name);
        const bool inPlace = fixture::Exists(destination + "\\" + name);
        EXPECT_NE(inBackup, inPlace) << name;
        EXPECT_EQ(fixture::ReadBytes(destination + (inBackup ? "\\" + backup : "") + "\\" + name), bytes) << name;
        const std::wstring line = L"\r\n　" + platform::Widen(name) + L"\r\n";
        EXPECT_NE((inBackup ? movedPart : stayedPart + L"\r\n").find(line), std::wstring::npos) << name << "\n" << report;
        if (inPlace && i % 2 == 0)
            ++unheldStayed;
    }
    // The backup did not go on past the quit to the files it could have moved.
    EXPECT_GT(unheldStayed, 0) << report;
    EXPECT_NE(report.find(L"IMG_0005.JPG（中止）"), std::wstring::npos) << report;
    EXPECT_FALSE(fixture::Exists(destination + "\\IMG_0005.JPG"));
    EXPECT_FALSE(fixture::Exists(destination + "\\IMG_0005.JPG.pos"));
}

// A destination that disappears after it was accepted is not made again, in either copy mode, and the
// user is told.
TEST_F(Finishing, ADestinationThatVanishedIsNotMadeAgain) {
    for (int mode : {IDC_MODE_ADD, IDC_MODE_REPLACE}) {
        SCOPED_TRACE(mode == IDC_MODE_ADD ? "add" : "replace");
        fixture::MakeFolder(destination);
        Start({"des=" + destination});
        MarkThePortraitPicture();
        ChooseDestination(mode);
        ASSERT_NE(program->WaitForDialog(RunningProgram::IsMessageBox), nullptr);
        fixture::RemoveTree(destination);
        EXPECT_EQ(program->AnswerMessageBox(IDOK), L"処理を実行します");
        EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0005.JPG", L"フォルダーがない"}}));
        ASSERT_TRUE(program->Settle());
        EXPECT_TRUE(program->Running());
        program.reset();
        EXPECT_FALSE(fixture::Exists(destination));
    }
}

TEST_F(ProgramOnCard, ALibraryThatVanishedIsNotMadeAgain) {
    const std::string library = fixture::FreshFolder("e2e_library");
    Start({"imageLibrary=" + library});
    program->Key(VK_SPACE);
    program->Click(IDOK);
    ASSERT_NE(program->WaitForDialog(RunningProgram::IsMessageBox), nullptr);
    fixture::RemoveTree(library);
    EXPECT_NE(program->AnswerMessageBox(IDOK), L"");
    EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0006.JPG", L"フォルダーがない"}}));
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running());
    program.reset();
    EXPECT_FALSE(fixture::Exists(library));
}

// A turn to save, and the close box, which saves on the way out, where the information file cannot be
// written. The program says that it could not, and closes only when told to: Cancel keeps it, OK
// closes it.
void CloseWithATurnUnsaved(RunningProgram& program) {
    program.Key('H');
    program.CloseBox();
    EXPECT_NE(program.AnswerMessageBox(IDCANCEL).find(L"保存できませんでした"), std::wstring::npos);
    EXPECT_TRUE(program.Settle());
    EXPECT_TRUE(program.Running());
    program.CloseBox();
    EXPECT_NE(program.AnswerMessageBox(IDOK).find(L"終了しますか？"), std::wstring::npos);
    EXPECT_TRUE(program.WaitForExit());
}

// The pictures' folder on a fixed drive, picked through "画像指定", with an information file from an
// earlier visit that the program cannot replace when it leaves the folder through the close box.
class BlockedInformationFile : public ProgramOnCard {
protected:
    void TearDown() override {
        ProgramOnCard::TearDown();
        fixture::RemoveTree(folder);
    }

    void LeaveFolderPast(Obstacle obstacle) {
        const std::string info = folder + "\\_imageloader.txt";
        const std::string earlier =
            fixture::JoinLines({"// image loader information file", "2", "p1.jpg,0,0,before", "p2.jpg,0,0,"});
        fixture::RemoveTree(folder);
        fixture::MakeFolder(folder);
        for (const char* name : {"p1.jpg", "p2.jpg"})
            ASSERT_TRUE(WritePicture(folder + "\\" + name, nullptr, 64, 48));
        fixture::WriteBytes(info, earlier);
        const std::vector<std::wstring> before = fixture::Listing(platform::Widen(folder));

        Start();
        program->Click(IDC_PICK_FOLDER);
        ASSERT_TRUE(program->PickFile(folder + "\\p1.jpg"));
        ASSERT_TRUE(program->Settle());
        ASSERT_EQ(program->Caption(), platform::Widen(folder + "\\p1.jpg"));
        std::unique_ptr<HeldOpen> held;
        switch (obstacle) {
        case Locked:
            held = std::make_unique<HeldOpen>(info);
            break;
        case Vanished:
            fixture::RemoveTree(folder);
            break;
        }
        CloseWithATurnUnsaved(*program);
        program.reset();
        held.reset();
        if (obstacle == Vanished) {
            EXPECT_FALSE(fixture::Exists(folder));
            return;
        }
        EXPECT_EQ(fixture::Listing(platform::Widen(folder)), before);
        EXPECT_EQ(fixture::ReadBytes(info), earlier);
    }

    const std::string folder = fixture::TempFolder() + "e2e_kept";
};

TEST_F(BlockedInformationFile, HeldOpenOrGoneItStaysAsItWas) {
    {
        SCOPED_TRACE("held open by another program");
        LeaveFolderPast(Locked);
    }
    {
        SCOPED_TRACE("its folder gone");
        LeaveFolderPast(Vanished);
    }
}

// The pictures' folder on a drive that no one can write: leaving it cannot save its information file,
// the user is told, and the file stays as it was.
TEST_F(ProgramOnCard, AnInformationFileInAReadOnlyFolderStaysAsItWas) {
    const std::string folder = std::string(ReadOnlyDrive) + "pictures";
    if (!fixture::Exists(folder))
        GTEST_SKIP() << NoReadOnlyDrive;
    const std::string info = folder + "\\_imageloader.txt";
    const std::string earlier = fixture::ReadBytes(info);
    EXPECT_EQ(earlier, fixture::JoinLines({"// image loader information file", "2", "p1.jpg,0,0,before", "p2.jpg,0,0,"}));
    Start();
    program->Click(IDC_PICK_FOLDER);
    ASSERT_TRUE(program->PickFile(folder + "\\p1.jpg"));
    ASSERT_TRUE(program->Settle());
    ASSERT_EQ(program->Caption(), platform::Widen(folder + "\\p1.jpg"));
    CloseWithATurnUnsaved(*program);
    program.reset();
    EXPECT_EQ(fixture::ReadBytes(info), earlier);
}

} // namespace
