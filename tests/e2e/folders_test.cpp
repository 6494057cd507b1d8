#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "memory_card.h"
#include "platform/text.h"
#include "program_fixture.h"
#include "res/resource.h"

namespace {

const std::string InfoHeader = "// image loader information file";

// Four sibling folders on a fixed drive: A and C hold two pictures each, B none, D one; C carries an
// information file from an earlier visit.
class PickedFolders : public ProgramOnCard {
protected:
    void SetUp() override {
        ProgramOnCard::SetUp();
        parent = fixture::FreshFolder("e2e_folders");
        for (const char* folder : {"A", "B", "C", "D"})
            fixture::MakeFolder(parent + "\\" + folder);
        int minute = 0;
        for (const char* picture : {"A\\a1.jpg", "A\\a2.jpg", "C\\c1.jpg", "C\\c2.jpg", "D\\d1.jpg"}) {
            ASSERT_TRUE(WritePicture(parent + "\\" + picture, nullptr, 64, 48));
            fixture::SetMinuteOffset(parent + "\\" + picture, minute++);
        }
        fixture::WriteBytes(InfoFile("C"), fixture::JoinLines({InfoHeader, "2", "c1.jpg,0,0,", "/reviewed",
                                                               "c2.jpg,90,1,memo, with a comma"}));
    }
    void TearDown() override {
        ProgramOnCard::TearDown();
        fixture::RemoveTree(parent);
    }

    std::string InfoFile(const char* folder) const { return parent + "\\" + folder + "\\_imageloader.txt"; }
    std::wstring Shown(const char* picture) const { return platform::Widen(parent + "\\" + picture); }
    void ExpectInfoFile(const char* folder, const std::vector<std::string>& lines) const {
        const FileLines file = ReadLines(InfoFile(folder));
        EXPECT_TRUE(file.complete) << folder;
        EXPECT_EQ(file.lines, lines) << folder;
    }

    std::string parent;
};

TEST_F(PickedFolders, APickedFolderIsSteppedThroughAndItsStateComesBack) {
    Start();
    program->Click(IDC_PICK_FOLDER);
    ASSERT_TRUE(program->PickFile(parent + "\\A\\a2.jpg"));
    ASSERT_TRUE(program->Settle());
    // The picked file's folder, from its oldest picture; the card's pictures were left unwritten.
    EXPECT_EQ(program->Caption(), Shown("A\\a1.jpg"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"1/2");
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 0");

    program->Key(VK_SPACE);
    program->Key('N');
    program->Key('L');
    // The Right arrow passes over B, which holds no picture, and saves what was decided in A.
    program->Key(VK_RIGHT);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Caption(), Shown("C\\c1.jpg"));
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
    ExpectInfoFile("A", {InfoHeader, "2", "a1.jpg,0,1,", "a2.jpg,-90,0,"});
    EXPECT_FALSE(fixture::Exists(parent + "\\B\\_imageloader.txt"));

    program->Key(VK_LEFT);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Caption(), Shown("A\\a1.jpg"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"1/2");
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
    // C's file is written back with its comment line and its note.
    ExpectInfoFile("C", {InfoHeader, "2", "c1.jpg,0,0,", "/reviewed", "c2.jpg,90,1,memo, with a comma"});

    // With Ctrl the arrows go to the last and the first folder.
    program->SendKey(VK_RIGHT, true);
    EXPECT_TRUE(program->WaitFor([&] { return program->Caption() == Shown("D\\d1.jpg"); }));
    program->SendKey(VK_LEFT, true);
    EXPECT_TRUE(program->WaitFor([&] { return program->Caption() == Shown("A\\a1.jpg"); }));
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
    program->SendKey('N', false);
    ASSERT_TRUE(program->WaitFor([&] { return program->Caption() == Shown("A\\a2.jpg"); }));

    // The turn came back with the folder: turning the other way undoes it.
    program->Key('H');
    program->CloseBox();
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(program->Running()) << "closing is refused while a picture is selected";
    program->Click(IDC_CLEAR_ALL);
    program->CloseBox();
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    ExpectInfoFile("A", {InfoHeader, "2", "a1.jpg,0,0,", "a2.jpg,0,0,"});
}

TEST_F(PickedFolders, CancellingTheFileDialogChangesNothing) {
    Start();
    program->Click(IDC_PICK_FOLDER);
    HWND dialog = program->WaitForDialog(RunningProgram::IsFileDialog);
    ASSERT_NE(dialog, nullptr);
    RunningProgram::Press(dialog, IDCANCEL);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Caption(), CardPath("IMG_0006.JPG"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"6/6");
    // Without a picked folder the arrows have nowhere to step.
    program->Key(VK_RIGHT);
    ASSERT_TRUE(program->Settle());
    EXPECT_EQ(program->Caption(), CardPath("IMG_0006.JPG"));
}

} // namespace
