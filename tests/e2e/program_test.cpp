/*
 * Drives the built program over a card of six pictures and compares its caption, control texts and
 * the files on disk with what a user should then find. A test calls Start, feeds keys, clicks and
 * wheel turns through the program object, and lets Settle, WaitFor or a dialog wait confirm that
 * the input was handled before it reads a window. Without that wait a read could still see the
 * state before the input. The longer tests are tables whose rows run one after another.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "program_fixture.h"
#include "res/resource.h"

namespace {

TEST_F(ProgramOnCard, StartsOnTheNewestPictureWithTheDefaultDistance) {
    Start();
    EXPECT_EQ(program->Caption(), CardPath("IMG_0006.JPG"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"6/6");
    EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 0");
    EXPECT_EQ(program->Text(IDC_DISTANCE), L"50.0");
}

TEST_F(ProgramOnCard, StartsOnTheOldestPictureWhenTheSettingsSaySo) {
    // bShowLast=0 moves the opening position from 6/6 to 1/6, and pd fills the distance box, here
    // with 58.5 instead of 50.0.
    Start({"bShowLast=0", "pd=58.5"});
    EXPECT_EQ(program->Caption(), CardPath("IMG_0001.JPG"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"1/6");
    EXPECT_EQ(program->Text(IDC_DISTANCE), L"58.5");
}

enum InputKind { Key, Button, Wheel, ClickOnPicture };

struct Input {
    InputKind kind;
    // A virtual key code for Key, a control id for Button and a wheel delta for Wheel.
    // ClickOnPicture does not read it, so its row passes 0.
    int value;
};

// One input and the state expected once it is handled. The rows run against a single program, so
// inserting or moving one changes what the later rows must expect.
struct Step {
    Input input;
    const wchar_t* position;
    const char* current;
    const wchar_t* selection;
};

TEST_F(ProgramOnCard, KeysButtonsAndTheWheelStepAndSelect) {
    Start();
    // Stepping past an end stays put: 'P' at 1/6 and 'N' at 6/6 change nothing. Pictures 1 and 2
    // get selected, so showing only the selected ones jumps from 6 to 2, and the selection text
    // becomes a rank, 2/2 and then 1/2, while the position still counts all six. Inverting 2 of 6
    // gives 4.
    const Step steps[] = {
        {{Key, 'P'}, L"5/6", "IMG_0005.JPG", L"選択: 0"},
        {{Button, IDC_PREVIOUS}, L"4/6", "IMG_0004.JPG", L"選択: 0"},
        {{Key, VK_DOWN}, L"3/6", "IMG_0003.JPG", L"選択: 0"},
        {{Wheel, -120}, L"2/6", "IMG_0002.JPG", L"選択: 0"},
        {{Wheel, 120}, L"3/6", "IMG_0003.JPG", L"選択: 0"},
        {{Key, 'T'}, L"1/6", "IMG_0001.JPG", L"選択: 0"},
        {{Key, 'P'}, L"1/6", "IMG_0001.JPG", L"選択: 0"},
        {{Key, VK_SPACE}, L"1/6", "IMG_0001.JPG", L"選択: 1"},
        {{Key, 'N'}, L"2/6", "IMG_0002.JPG", L"選択: 1"},
        {{ClickOnPicture, 0}, L"2/6", "IMG_0002.JPG", L"選択: 2"},
        {{Key, VK_UP}, L"3/6", "IMG_0003.JPG", L"選択: 2"},
        {{Button, IDC_LAST}, L"6/6", "IMG_0006.JPG", L"選択: 2"},
        {{Key, 'N'}, L"6/6", "IMG_0006.JPG", L"選択: 2"},
        {{Button, IDC_SELECTED_ONLY}, L"2/6", "IMG_0002.JPG", L"選択: 2/2"},
        {{Key, 'P'}, L"1/6", "IMG_0001.JPG", L"選択: 1/2"},
        {{Button, IDC_SELECTED_ONLY}, L"1/6", "IMG_0001.JPG", L"選択: 2"},
        {{Button, IDC_INVERT}, L"1/6", "IMG_0001.JPG", L"選択: 4"},
        {{Key, 'A'}, L"1/6", "IMG_0001.JPG", L"選択: 6"},
        {{Button, IDC_CLEAR_ALL}, L"1/6", "IMG_0001.JPG", L"選択: 0"},
        {{Key, 'B'}, L"6/6", "IMG_0006.JPG", L"選択: 0"},
        {{Button, IDC_FIRST}, L"1/6", "IMG_0001.JPG", L"選択: 0"},
        {{Key, VK_RETURN}, L"2/6", "IMG_0002.JPG", L"選択: 0"},
    };
    int number = 0;
    for (const Step& step : steps) {
        // Names the failing row by its index from zero; 7 is the first row with VK_SPACE.
        SCOPED_TRACE(number++);
        switch (step.input.kind) {
        case Key:
            program->Key(static_cast<UINT>(step.input.value));
            break;
        case Button:
            program->Click(step.input.value);
            break;
        case Wheel:
            program->Wheel(step.input.value);
            break;
        case ClickOnPicture:
            ClickPicture();
            break;
        }
        // A program that no longer answers ends the test here, while a mere mismatch below lets
        // the remaining rows run.
        ASSERT_TRUE(program->Settle());
        EXPECT_EQ(program->Text(IDC_POSITION), step.position);
        EXPECT_EQ(program->Caption(), CardPath(step.current));
        EXPECT_EQ(program->Text(IDC_SELECTION), step.selection);
    }
}

TEST_F(ProgramOnCard, TheWheelWithCtrlMovesTenPicturesAtATime) {
    Start();
    program->WheelWithCtrl(-120);
    // Ten steps back from the sixth stop at the first.
    EXPECT_TRUE(program->WaitFor([&] { return program->Text(IDC_POSITION) == L"1/6"; }));
    EXPECT_EQ(program->Caption(), CardPath("IMG_0001.JPG"));
    // Ten steps on from the first stop at the sixth.
    program->WheelWithCtrl(120);
    EXPECT_TRUE(program->WaitFor([&] { return program->Text(IDC_POSITION) == L"6/6"; }));
}

TEST_F(ProgramOnCard, KeyFHidesEveryControlAndTheKeysStillWork) {
    Start();
    const int controls[] = {
        IDOK,         IDC_PICTURE_FRAME, IDC_POSITION,      IDC_SELECTION,    IDC_FIRST,         IDC_NEXT,
        IDC_PREVIOUS, IDC_LAST,          IDC_SELECTED_ONLY, IDC_SELECT_ALL,   IDC_CLEAR_ALL,     IDC_INVERT,
        IDC_RELOAD,   IDC_PICK_FOLDER,   IDC_ROTATE_LEFT,   IDC_ROTATE_RIGHT, IDC_SHOOTING_INFO, IDC_MARK_PUPILS,
        IDC_DISTANCE, IDC_DISTANCE_UNIT};
    // 'F' toggles, so the first pass hides the controls and the second brings them back. The 'P'
    // in each pass moves from 6 to 5 and then to 4.
    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown again");
        // Both keys go into the same queue in this order, so once the new position shows, 'F' has
        // been handled too. A hidden control keeps its text, which is why the position can still
        // be read.
        program->Key('F');
        program->Key('P');
        // The keys keep working: the picture moved after the controls changed.
        ASSERT_TRUE(program->WaitFor([&] { return program->Text(IDC_POSITION) == (hidden ? L"5/6" : L"4/6"); }));
        for (int id : controls)
            EXPECT_EQ(IsWindowVisible(GetDlgItem(program->Window(), id)) != 0, !hidden) << id;
    }
}

TEST_F(ProgramOnCard, DeletingAsksFirstAndRemovesOnlyOnYes) {
    Start();
    // 'T' goes to picture 1 and two 'N' reach picture 3, which has neighbours on both sides.
    program->Key('T');
    program->Key('N');
    program->Key('N');
    ASSERT_TRUE(program->Settle());
    ASSERT_EQ(program->Caption(), CardPath("IMG_0003.JPG"));

    program->Key('D');
    // A box that never comes yields an empty text, so this comparison also proves that the
    // question was asked.
    EXPECT_EQ(program->AnswerMessageBox(IDNO), L"このファイルを削除します");
    ASSERT_TRUE(program->Settle());
    EXPECT_TRUE(fixture::Exists(CardFolder + "\\IMG_0003.JPG"));
    EXPECT_EQ(program->Text(IDC_POSITION), L"3/6");
    EXPECT_EQ(program->Caption(), CardPath("IMG_0003.JPG"));

    program->Key(VK_DELETE);
    EXPECT_EQ(program->AnswerMessageBox(IDYES), L"このファイルを削除します");
    ASSERT_TRUE(program->Settle());
    EXPECT_FALSE(fixture::Exists(CardFolder + "\\IMG_0003.JPG"));
    ExpectDeletedFromCard("IMG_0003.JPG");
    // Taking the third of six away leaves five, and the picture that followed it moves into
    // position 3.
    EXPECT_EQ(program->Text(IDC_POSITION), L"3/5");
    EXPECT_EQ(program->Caption(), CardPath("IMG_0004.JPG"));
    for (const char* kept : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0004.JPG", "IMG_0005.JPG", "IMG_0006.JPG"})
        EXPECT_TRUE(fixture::Exists(CardFolder + "\\" + kept)) << kept;
}

struct ShootingInfoCase {
    const char* picture;
    // How the picture is reached from the newest one.
    std::vector<UINT> keys;
    // Key I or the button "撮影情報".
    bool byKey;
    // The expected value rows in the order of the labels. An empty vector means a list without
    // rows, which differs from eleven rows of empty text.
    std::vector<std::wstring> values;
};

TEST_F(ProgramOnCard, ShootingConditionsShowTheExifDataOrTheFrameSize) {
    const std::vector<std::wstring> labels = {L"メーカ名", L"機種名",  L"撮影日時",           L"画像サイズ",
                                              L"焦点距離", L"絞り値",  L"シャッタースピード", L"露出補正",
                                              L"ISO",      L"解放F値", L"フラッシュ"};
    const ShootingInfoCase cases[] = {
        // The card's camera writes no size, lens or exposure values.
        {"IMG_0006.JPG",
         {},
         true,
         {L"TESTMAKER", L"TESTCAM", L"2024/07/03 18:45:00", L"0x0", L"0 mm", L"F", L" sec", L"", L"", L"F1", L""}},
        // Without Exif data the size comes from the frame header.
        {"IMG_0003.JPG", {'T', 'N', 'N'}, false, {L"", L"", L"", L"64x48", L"", L"", L"", L"", L"", L"", L""}},
        {"IMG_0004.JPG", {'T', 'N', 'N', 'N'}, true, {}},
    };
    Start();
    for (const ShootingInfoCase& test : cases) {
        SCOPED_TRACE(test.picture);
        // The later cases begin with 'T', so their keys count from picture 1 wherever the case
        // before ended: 'T', 'N', 'N' gives 1, 2, 3.
        for (UINT key : test.keys)
            program->Key(key);
        ASSERT_TRUE(program->Settle());
        ASSERT_EQ(program->Caption(), CardPath(test.picture));
        if (test.byKey)
            program->Key('I');
        else
            program->Click(IDC_SHOOTING_INFO);
        HWND dialog = program->WaitForDialog(RunningProgram::Captioned(L"撮影条件"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(RunningProgram::ListRows(dialog, IDC_INFO_LABELS), labels);
        EXPECT_EQ(RunningProgram::ListRows(dialog, IDC_INFO_VALUES), test.values);
        RunningProgram::Press(dialog, IDOK);
        // The next case posts its keys to whatever has the focus, so this dialog must be gone
        // first.
        ASSERT_TRUE(program->WaitFor([&] { return !IsWindow(dialog); }));
    }
}

// The program may close unless a picture is selected and no library is set to receive it.
struct CloseCase {
    const char* name;
    bool library;
    bool selected;
    bool closes;
};

TEST_F(ProgramOnCard, ClosingIsRefusedWhileSelectedPicturesWouldBeLost) {
    const CloseCase cases[] = {
        {"nothing selected", false, false, true},
        {"a picture selected", false, true, false},
        {"a picture selected with a library", true, true, true},
    };
    for (const CloseCase& closing : cases) {
        SCOPED_TRACE(closing.name);
        const std::string library = fixture::FreshFolder("e2e_library");
        Start(closing.library ? std::vector<std::string>{"imageLibrary=" + library} : std::vector<std::string>{});
        // Posted ahead of the close request, so the selection is already made when the program
        // decides whether to close.
        if (closing.selected)
            program->Key(VK_SPACE);
        program->CloseBox();
        if (closing.closes) {
            EXPECT_TRUE(program->WaitForExit());
        } else {
            // Shows that the close request has been handled, so the checks below see the refusal
            // itself and not the moment before it. The refusal comes without a message box.
            ASSERT_TRUE(program->Settle());
            EXPECT_TRUE(program->Running());
            EXPECT_FALSE(program->MessageBoxShown());
            // Once the selection is cleared, the same close box ends the program.
            program->Key(VK_SPACE);
            program->CloseBox();
            EXPECT_TRUE(program->WaitForExit());
        }
        // Ends the process, should it still run, before its library folder is removed and the next
        // case starts another.
        program.reset();
        fixture::RemoveTree(library);
    }
}

} // namespace
