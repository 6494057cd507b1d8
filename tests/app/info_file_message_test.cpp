#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "output/finish_steps.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/file_hold.h"
#include "tests/support/modal_script.h"
#include "tests/support/station_process.h"

namespace {

const std::string Header = "// image loader information file";

std::wstring NotSaved(const std::string& folder) {
    return L"[" + platform::Widen(folder) +
           L"]に_imageloader."
           L"txtを保存できませんでした。\nこのフォルダーの画像の選択と回転は、次に開いたときには戻りません。";
}

std::vector<std::string> Paths(const MainDialog& dialog) {
    std::vector<std::string> paths;
    for (int i = 0; i < dialog.catalogue.count; ++i)
        paths.push_back(dialog.catalogue.entries[static_cast<size_t>(i)].path);
    return paths;
}

// The main window on folder "first" (a.jpg, b.jpg) of a parent that also holds folder "second" (c.jpg),
// picked as a user picks it, with b.jpg turned and a distance typed.
class InfoFileMessage : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        // The replacing rename tries again for a while before it gives up; here it gives up at once.
        platform::SetReplaceRetryWait([](unsigned) {});
        OpenOnFirst();
    }
    void TearDown() override {
        Leave();
        platform::SetReplaceRetryWait(nullptr);
        fixture::EmptyCardDrives();
    }

    void OpenOnFirst() {
        root = fixture::FreshFolder("info_file_message_test");
        first = root + "\\first";
        fixture::MakeFolder(first);
        fixture::MakeFile(first + "\\a.jpg", 1);
        fixture::MakeFile(first + "\\b.jpg", 2);
        fixture::MakeFolder(root + "\\second");
        fixture::MakeFile(root + "\\second\\c.jpg", 3);

        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
        ModalScript script({{ModalScript::FileDialog(), TypeName(first + "\\b.jpg")}});
        SendMessageW(dialog->Item(IDC_PICK_FOLDER), BM_CLICK, 0, 0);
        ASSERT_TRUE(script.Finished());
        ASSERT_EQ(Paths(*dialog), (std::vector<std::string>{first + "\\a.jpg", first + "\\b.jpg"}));
        dialog->catalogue.current = 1;
        dialog->catalogue.entries[1].rotation = 90;
        dialog->RefreshCurrentImage();
        platform::WriteWindowText(dialog->Item(IDC_DISTANCE), "63.5");
    }
    void Leave() {
        dialog.reset();
        // The file dialog may leave the process inside a folder it picked, which then cannot be removed.
        SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
        fixture::RemoveTree(root);
    }

    static std::function<void(HWND)> TypeName(const std::string& path) {
        return [path](HWND window) {
            SetDlgItemTextW(window, ModalScript::FileNameBox, platform::Widen(path).c_str());
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        };
    }

    // The close box: the dialog manager answers it with a cancel command, which may ask first.
    void Close() {
        SendMessageW(dialog->Window(), WM_CLOSE, 0, 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }

    std::string root;
    std::string first;
    std::unique_ptr<MainDialog> dialog;
};

struct LeavingCase {
    const char* name;
    // The command that leaves folder "first", and the answers to the dialogs it opens before it goes.
    std::function<void(MainDialog&)> leave;
    std::vector<ModalScript::Step> dialogsBefore;
    std::vector<std::string> loaded;
};

TEST_F(InfoFileMessage, LeavingAFolderWhoseFileCannotBeWrittenSaysSoOnceAndGoesOn) {
    const std::string second = root + "\\second\\c.jpg";
    const LeavingCase cases[] = {
        {"reload", [](MainDialog& window) { SendMessageW(window.Item(IDC_RELOAD), BM_CLICK, 0, 0); }, {}, {}},
        {"pick_folder",
         [](MainDialog& window) { SendMessageW(window.Item(IDC_PICK_FOLDER), BM_CLICK, 0, 0); },
         {{ModalScript::FileDialog(), TypeName(second)}},
         {second}},
        {"step_folder",
         [](MainDialog& window) { SendMessageW(window.Window(), WM_KEYDOWN, VK_RIGHT, 1); },
         {},
         {second}},
    };
    for (const LeavingCase& leaving : cases) {
        SCOPED_TRACE(leaving.name);
        Leave();
        OpenOnFirst();
        // The folder goes while its pictures are shown, as a network folder or a pulled drive does.
        fixture::RemoveTree(first);
        std::vector<ModalScript::Step> steps = leaving.dialogsBefore;
        steps.push_back({ModalScript::WithText(NotSaved(first)), ModalScript::Press(IDOK)});
        {
            ModalScript script(steps);
            leaving.leave(*dialog);
            EXPECT_TRUE(script.Finished());
            EXPECT_TRUE(script.unexpected.empty());
        }
        EXPECT_EQ(Paths(*dialog), leaving.loaded);
    }
}

TEST_F(InfoFileMessage, ClosingWhenTheFileCannotBeWrittenAsksAndCancelKeepsTheWindowAsItWas) {
    const std::string infoPath = first + "\\_imageloader.txt";
    const std::string old = fixture::JoinLines({Header, "1", "a.jpg,0,1,old"});
    fixture::WriteBytes(infoPath, old);
    FileHold hold(infoPath);
    ASSERT_TRUE(hold.Holding());
    {
        ModalScript script(
            {{ModalScript::WithText(NotSaved(first) + L"\n終了しますか？"), ModalScript::Press(IDCANCEL)}});
        Close();
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.unexpected.empty());
    }
    ASSERT_NE(dialog->Window(), nullptr);
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{first + "\\a.jpg", first + "\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.current, 1);
    EXPECT_EQ(dialog->catalogue.entries[1].rotation, 90);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");
    EXPECT_EQ(fixture::ReadBytes(infoPath), old);

    // Once the other program lets go, closing writes the state kept and asks nothing.
    hold.Release();
    ModalScript none({});
    Close();
    EXPECT_TRUE(none.unexpected.empty());
    EXPECT_EQ(dialog->Window(), nullptr);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,0,0,", "b.jpg,90,0,"}));
}

TEST_F(InfoFileMessage, ClosingWhenTheFileCannotBeWrittenClosesOnOk) {
    fixture::RemoveTree(first);
    ModalScript script({{ModalScript::WithText(NotSaved(first) + L"\n終了しますか？"), ModalScript::Press(IDOK)}});
    Close();
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(script.unexpected.empty());
    EXPECT_EQ(dialog->Window(), nullptr);
}

// What the main window says when another station kept the folder's file all along.
std::wstring KeptByAnotherStation(const std::string& folder) {
    return L"[" + platform::Widen(folder) +
           L"]の_imageloader.txtを保存できませんでした。\n他のステーションが情報ファイルを更新し続けています。";
}

// The progress window, once it says that this station waits for another.
bool ShowsWaitingForAnotherStation(HWND window) {
    return ModalScript::Caption(window) == L"処理中" &&
           platform::ReadWindowText(GetDlgItem(window, IDC_PROGRESS_TEXT)) == WaitingForAnotherStation;
}

// Another station, a program of its own, updates the folder's file when this one leaves the folder:
// the wait shows in the progress window, and once the other lets go the file is written and the next
// folder comes.
TEST_F(InfoFileMessage, LeavingAFolderWhoseFileAnotherStationUpdatesShowsTheWaitThenSaves) {
    const std::string infoPath = first + "\\_imageloader.txt";
    StationProcess other("lock", infoPath);
    ASSERT_TRUE(other.Holding());
    {
        ModalScript script({{ShowsWaitingForAnotherStation, [&other](HWND) { other.LetGo(); }}});
        SendMessageW(dialog->Window(), WM_KEYDOWN, VK_RIGHT, 1);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.unexpected.empty());
    }
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{root + "\\second\\c.jpg"});
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,0,0,", "b.jpg,90,0,"}));
}

// The user gives up waiting with "中止": the user is told which file and why, the window stays on the
// folder with everything the user did, and the next try, once the other has let go, writes it.
TEST_F(InfoFileMessage, AFolderWhoseFileAnotherStationKeepsIsNotLeftAndIsSavedNextTime) {
    const std::string infoPath = first + "\\_imageloader.txt";
    StationProcess other("lock", infoPath);
    ASSERT_TRUE(other.Holding());
    dialog->catalogue.entries[0].selected = 1;
    dialog->catalogue.entries[0].note = "memo";
    {
        ModalScript script({{ShowsWaitingForAnotherStation, ModalScript::Press(IDCANCEL)},
                            {ModalScript::WithText(KeptByAnotherStation(first) +
                                                   L"\n選択、回転とメモはこのままです。しばらくしてからもう一度操作してください。"),
                             ModalScript::Press(IDOK)}});
        SendMessageW(dialog->Window(), WM_KEYDOWN, VK_RIGHT, 1);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.unexpected.empty());
    }
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{first + "\\a.jpg", first + "\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.current, 1);
    EXPECT_EQ(dialog->catalogue.entries[1].rotation, 90);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");
    EXPECT_FALSE(fixture::Exists(infoPath));

    other.LetGo();
    ModalScript none({});
    SendMessageW(dialog->Window(), WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_TRUE(none.unexpected.empty());
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{root + "\\second\\c.jpg"});
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,0,1,memo", "b.jpg,90,0,"}));
}

struct FinishingCase {
    const char* name;
    // With an image library set, "コピー＆終了" on a folder of a fixed drive only saves and ends.
    bool imageLibrary;
    // The answers to the dialogs that "コピー＆終了" opens.
    std::vector<ModalScript::Step> answers;
    bool ends;
};

// "コピー＆終了" that ends without copying asks, as closing does, before it leaves the folder's state
// unsaved; when the window stays, the folder's message is enough, since nothing is lost yet.
TEST_F(InfoFileMessage, FinishingWithoutCopyingWhenTheFileCannotBeWrittenAsksBeforeItEnds) {
    const std::wstring endAnyway = NotSaved(first) + L"\n終了しますか？";
    const std::wstring nothingMarked = L"選択画像がありません。処理を終了しますか？";
    const auto answer = [](const std::wstring& text, int button) {
        return ModalScript::Step{ModalScript::WithText(text), ModalScript::Press(button)};
    };
    const FinishingCase cases[] = {
        {"library, cancel", true, {answer(endAnyway, IDCANCEL)}, false},
        {"library, ok", true, {answer(endAnyway, IDOK)}, true},
        {"nothing marked, cancel", false, {answer(nothingMarked, IDOK), answer(endAnyway, IDCANCEL)}, false},
        {"nothing marked, ok", false, {answer(nothingMarked, IDOK), answer(endAnyway, IDOK)}, true},
        {"nothing marked, staying", false, {answer(nothingMarked, IDCANCEL), answer(NotSaved(first), IDOK)}, false},
    };
    const std::string old = fixture::JoinLines({Header, "1", "a.jpg,0,1,old"});
    for (const FinishingCase& finishing : cases) {
        SCOPED_TRACE(finishing.name);
        Leave();
        OpenOnFirst();
        const std::string infoPath = first + "\\_imageloader.txt";
        fixture::WriteBytes(infoPath, old);
        FileHold hold(infoPath);
        ASSERT_TRUE(hold.Holding());
        // a.jpg selected, b.jpg marked: neither is a picture to copy.
        std::vector<ImageEntry>& entries = dialog->catalogue.entries;
        entries[0].selected = 1;
        entries[1].pupil1[0] = -0.15;
        entries[1].pupil2[0] = 0.15;
        if (finishing.imageLibrary)
            fixture::UseSettings({"bMaxScreen=0", "imageLibrary=" + root + "\\library"});
        {
            ModalScript script(finishing.answers);
            SendMessageW(dialog->Item(IDOK), BM_CLICK, 0, 0);
            EXPECT_TRUE(script.Finished());
            EXPECT_TRUE(script.unexpected.empty());
        }
        fixture::UseSettings({"bMaxScreen=0"});
        EXPECT_EQ(fixture::ReadBytes(infoPath), old);
        if (finishing.ends) {
            EXPECT_EQ(dialog->Window(), nullptr);
            continue;
        }
        ASSERT_NE(dialog->Window(), nullptr);
        EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{first + "\\a.jpg", first + "\\b.jpg"}));
        EXPECT_EQ(dialog->catalogue.current, 1);
        EXPECT_EQ(entries[0].selected, 1);
        EXPECT_EQ(entries[1].selected, 0);
        EXPECT_EQ(entries[1].rotation, 90);
        EXPECT_EQ(entries[1].pupil1[0], -0.15);
        EXPECT_EQ(entries[1].pupil2[0], 0.15);
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");
    }
}

} // namespace
