#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "../output/output_fixture.h"
#include "app/main_dialog.h"
#include "catalogue/folder_loading.h"
#include "output/finish_plan.h"
#include "output/finish_progress.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/file_hold.h"
#include "tests/support/modal_script.h"
#include "tests/support/window_geometry.h"

namespace {

using fixture::FolderListing;
using fixture::JoinLines;
using fixture::ReadBytes;

const std::wstring DestinationCaption = L"コピー先フォルダーの指定";
const std::wstring Execute = L"処理を実行します";
const std::wstring NothingMarked = L"選択画像がありません。処理を終了しますか？";
// Ending past the one marked picture, b.jpg.
const std::wstring Uncopied = L"印を付けた画像 1 枚はコピーされずに終了します。よろしいですか？";
const std::string Header = "// image loader information file";

ModalScript::Step OnDestination(std::function<void(HWND)> act) {
    return {ModalScript::WithText(DestinationCaption), act};
}
ModalScript::Step Answer(const std::wstring& question, int button) {
    return {ModalScript::WithText(question), ModalScript::Press(button)};
}
// Chooses a copy mode in the destination dialog and presses one of its buttons.
ModalScript::Step ChooseMode(int radioId, int buttonId) {
    return OnDestination([radioId, buttonId](HWND window) {
        SendMessageW(GetDlgItem(window, radioId), BM_CLICK, 0, 0);
        PostMessageW(GetDlgItem(window, buttonId), BM_CLICK, 0, 0);
    });
}

// The main window on a folder of three pictures a.jpg, b.jpg and c.jpg (or on a camera card), with
// "コピー＆終了" pressed as a user does and its questions and dialog answered by a script.
class Finish : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        source = fixture::FreshFolder("finish_source");
        destination = fixture::FreshFolder(platform::Narrow(L"finish_コピー先表"));
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            fixture::WriteBytes(source + "\\" + name, std::string("picture ") + name);
        sourceBefore = Snapshot(source);
    }
    void TearDown() override { dialog.reset(); }

    void Open(const std::vector<std::string>& settings) {
        fixture::UseSettings(settings);
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
    }
    // The source folder's pictures; b.jpg selected and marked, with 63.5 typed while it is current.
    void LoadSourceWithMarkedB() {
        std::vector<ImageEntry> entries(3);
        const char* names[] = {"a.jpg", "b.jpg", "c.jpg"};
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].SetPath(source + "\\" + names[i]);
        entries[0].selected = 1;
        entries[1].selected = 1;
        Mark(entries[1]);
        dialog->catalogue.Fill(std::move(entries));
        dialog->catalogue.current = 1;
        dialog->RefreshCurrentImage();
        platform::WriteWindowText(dialog->Item(IDC_DISTANCE), "63.5");
    }
    // The marks that pointFileOfB holds.
    static void Mark(ImageEntry& entry) {
        entry.pupil1[0] = -0.15;
        entry.pupil1[1] = 0.1;
        entry.pupil2[0] = 0.15;
        entry.pupil2[1] = 0.1;
    }
    // Presses "コピー＆終了"; true when the main window ended.
    bool PressFinish(std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        SendMessageW(dialog->Item(IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.unexpected.empty());
        return dialog->Window() == nullptr;
    }
    // Every file of a folder (not in its subfolders) with its bytes.
    static std::vector<std::string> Snapshot(const std::string& folder) {
        std::vector<std::string> files;
        for (const std::string& name : FolderListing(folder)) {
            if (name.back() != '/')
                files.push_back(name + "=" + ReadBytes(folder + "\\" + name));
        }
        return files;
    }
    // The folders the backup of replace mode made in folder since before.
    static std::vector<std::string> NewFolders(const std::string& folder, const std::vector<std::string>& before) {
        std::vector<std::string> added;
        for (const std::string& name : FolderListing(folder)) {
            if (name.back() == '/' && std::find(before.begin(), before.end(), name) == before.end())
                added.push_back(folder + "\\" + name.substr(0, name.size() - 1));
        }
        return added;
    }

    const std::string pointFileOfB = JoinLines({"Standard Point Information File", "-0.150000000000000",
                                                "0.100000000000000", "0.150000000000000", "0.100000000000000", "63.5"});
    std::string source;
    std::string destination;
    std::vector<std::string> sourceBefore;
    std::unique_ptr<MainDialog> dialog;
};

// A different picture of the marked picture's name in the destination stays; the marked one goes in
// under a free name, and the report says so before the window ends.
TEST_F(Finish, TypicalRunAddsTheMarkedPictureWithItsPointFileAndEnds) {
    fixture::WriteBytes(destination + "\\x.jpg", "earlier x");
    fixture::WriteBytes(destination + "\\b.jpg", "earlier b");
    fixture::WriteBytes(destination + "\\b.jpg.pos", "earlier b pos");
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    std::string shown;
    EXPECT_TRUE(PressFinish(
        {OnDestination([&](HWND window) {
             shown = platform::ReadWindowText(GetDlgItem(window, IDC_DESTINATION_FOLDER));
             PostMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
         }),
         Answer(Execute, IDOK),
         Answer(L"同じ名前の別の画像があったため、次の画像は新しい名前でコピーしました。\r\n　b.jpg → b_2.jpg",
                IDOK)}));
    EXPECT_EQ(shown, destination);
    EXPECT_EQ(Snapshot(destination),
              (std::vector<std::string>{"b.jpg=earlier b", "b.jpg.pos=earlier b pos", "b_2.jpg=picture b.jpg",
                                        "b_2.jpg.pos=" + pointFileOfB, "x.jpg=earlier x"}));
    EXPECT_EQ(Snapshot(source), sourceBefore);
}

// A destination the user opened before has an information file that does not list what is copied
// into it now; opening it afterwards must still show the new picture beside the listed one.
TEST_F(Finish, ADestinationWithAnInformationFileShowsTheCopiedPictureWhenOpenedLater) {
    fixture::WriteBytes(destination + "\\x.jpg", "earlier x");
    fixture::SetMinuteOffset(destination + "\\x.jpg", 0);
    fixture::SetMinuteOffset(source + "\\b.jpg", 10);
    fixture::WriteBytes(destination + "\\_imageloader.txt", JoinLines({Header, "1", "x.jpg,90,1,kept"}));
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK)}));

    ImageCatalogue opened;
    LoadFolder(opened, destination, 1);
    std::vector<std::string> shown;
    for (const ImageEntry& entry : opened.Pictures())
        shown.push_back(entry.path + " " + std::to_string(entry.rotation) + " " + std::to_string(entry.selected));
    // The copy keeps its source's time, later than x.jpg's; x.jpg keeps its stored state.
    EXPECT_EQ(shown, (std::vector<std::string>{destination + "\\x.jpg 90 1", destination + "\\b.jpg 0 0"}));
}

// The distance typed for b.jpg is only read from the box when the picture is left or finished; a turn,
// a selection, "選択画像のみ表示" or a resize in between must neither put the default back in the box nor
// let the point file get it.
TEST_F(Finish, TheTypedDistanceReachesThePointFileThroughRefreshesThatKeepThePicture) {
    Open({"bMaxScreen=0", "pd=50.0", "des=" + destination});
    LoadSourceWithMarkedB();
    const auto press = [this](UINT key) {
        MSG message{dialog->Item(IDC_NEXT), WM_KEYDOWN, key, 0, 0, {0, 0}};
        dialog->PreTranslateMessage(message);
    };
    const auto click = [this](int id) { SendMessageW(dialog->Item(id), BM_CLICK, 0, 0); };
    click(IDC_ROTATE_LEFT);
    click(IDC_ROTATE_RIGHT);
    press(VK_SPACE);
    press(VK_SPACE);
    click(IDC_SELECTED_ONLY);
    click(IDC_SELECTED_ONLY);
    ResizeBy(dialog->Window(), 24, 16);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");
    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK)}));
    EXPECT_EQ(ReadBytes(destination + "\\b.jpg.pos"), pointFileOfB);
}

TEST_F(Finish, ReplaceModeMovesTheEarlierFilesIntoADatedBackupFolder) {
    fixture::WriteBytes(destination + "\\b.jpg", "earlier b");
    fixture::WriteBytes(destination + "\\b.jpg.pos", "earlier b pos");
    fixture::WriteBytes(destination + "\\_imageloader.txt", "earlier info");
    fixture::WriteBytes(destination + "\\.keep", "dot");
    fixture::MakeFolder(destination + "\\sub");
    fixture::WriteBytes(destination + "\\sub\\s.jpg", "in sub");
    fixture::MakeFolder(destination + "\\20000101_0000");
    const std::vector<std::string> earlier = Snapshot(destination);
    const std::vector<std::string> foldersBefore = FolderListing(destination);
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_REPLACE, IDOK), Answer(Execute, IDOK)}));

    const std::vector<std::string> backups = NewFolders(destination, foldersBefore);
    ASSERT_EQ(backups.size(), 1u);
    const std::string backupName = backups[0].substr(destination.size() + 1);
    EXPECT_EQ(backupName.size(), 13u);
    EXPECT_EQ(backupName[8], '_');
    // Every earlier file but the dot-name sits unchanged in the backup; folders stay.
    std::vector<std::string> earlierFiles;
    for (const std::string& file : earlier) {
        if (file[0] != '.')
            earlierFiles.push_back(file);
    }
    EXPECT_EQ(Snapshot(backups[0]), earlierFiles);
    EXPECT_EQ(Snapshot(destination),
              (std::vector<std::string>{".keep=dot", "b.jpg=picture b.jpg", "b.jpg.pos=" + pointFileOfB}));
    EXPECT_EQ(Snapshot(destination + "\\sub"), (std::vector<std::string>{"s.jpg=in sub"}));
    EXPECT_TRUE(fixture::Exists(destination + "\\20000101_0000"));
    EXPECT_EQ(Snapshot(source), sourceBefore);
}

// Presses "中止" on the next progress window once its run has begun its step (as begun tells), from the
// end of the window's set-up, where the run has just been started: the window has taken no report of
// the run yet, so the stop comes while the step is in hand, however quickly it ends. The wait for the
// step is bounded only so that a broken run fails instead of hanging.
class StopOnceBegun {
public:
    explicit StopOnceBegun(std::function<bool()> stepBegun) {
        begun = std::move(stepBegun);
        hook = SetWindowsHookExW(WH_CALLWNDPROCRET, SetUpEnded, nullptr, GetCurrentThreadId());
    }
    ~StopOnceBegun() {
        Unhook();
        begun = nullptr;
    }
    StopOnceBegun(const StopOnceBegun&) = delete;
    StopOnceBegun& operator=(const StopOnceBegun&) = delete;

    static inline bool pressedInHand = false;

private:
    static LRESULT CALLBACK SetUpEnded(int code, WPARAM wParam, LPARAM lParam) {
        const CWPRETSTRUCT* call = reinterpret_cast<CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_INITDIALOG && ModalScript::Caption(call->hwnd) == L"処理中") {
            Unhook();
            pressedInHand = false;
            for (int waited = 0; waited < 20000 && !pressedInHand; ++waited) {
                pressedInHand = begun();
                if (!pressedInHand)
                    Sleep(1);
            }
            SendMessageW(call->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static void Unhook() {
        if (hook)
            UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    static inline HHOOK hook = nullptr;
    static inline std::function<bool()> begun;
};

// A stop while the destination is moved aside copies nothing: the earlier files are where the backup
// left them, the window keeps everything, and a second finish backs up and copies as usual.
TEST_F(Finish, ReplaceModeStoppedDuringTheBackupCopiesNothingAndKeepsTheWindow) {
    fixture::WriteBytes(destination + "\\b.jpg", "earlier b");
    fixture::WriteBytes(destination + "\\x.jpg", "earlier x");
    const std::vector<std::string> earlier = Snapshot(destination);
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    const std::wstring report =
        L"1 枚の画像を処理できませんでした。\r\n　b.jpg（中止）\r\n\r\n"
        L"選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
        L"してください。コピーできた画像はそのまま残ります。";
    // The report says first where the backup left each earlier file, then that the picture stopped.
    const std::wstring stopped = L"入替えコピーを中止しました。画像はコピーしていません。";
    std::wstring shown;
    const ModalScript::Step answerReport = {
        [&](HWND window) {
            shown = ModalScript::TextOf(window);
            return shown.rfind(stopped, 0) == 0 && shown.size() > report.size() &&
                   shown.compare(shown.size() - report.size(), report.size(), report) == 0;
        },
        ModalScript::Press(IDOK)};
    {
        // The backup's first act is to make its folder.
        const StopOnceBegun stop([this] { return !NewFolders(destination, {}).empty(); });
        EXPECT_FALSE(PressFinish({ChooseMode(IDC_MODE_REPLACE, IDOK), Answer(Execute, IDOK), answerReport}));
        EXPECT_TRUE(StopOnceBegun::pressedInHand);
    }
    // However far the backup got, every earlier file is kept once, unchanged, and named where it is.
    std::vector<std::string> kept = Snapshot(destination);
    const size_t stayedAt = shown.find(L"次のファイルは元の場所にそのままあります。");
    for (const char* name : {"b.jpg", "x.jpg"}) {
        const std::wstring line = L"\r\n　" + platform::Widen(name) + L"\r\n";
        const size_t at = shown.find(line);
        ASSERT_NE(at, std::wstring::npos) << name;
        EXPECT_EQ(fixture::Exists(destination + "\\" + name), stayedAt != std::wstring::npos && at > stayedAt)
            << name;
    }
    for (const std::string& backup : NewFolders(destination, {})) {
        const std::vector<std::string> moved = Snapshot(backup);
        kept.insert(kept.end(), moved.begin(), moved.end());
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, earlier);
    const ImageCatalogue& catalogue = dialog->catalogue;
    EXPECT_EQ(catalogue.SelectedCount(), 2);
    EXPECT_EQ(catalogue.entries[1].pupil1[0], -0.15);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");

    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_REPLACE, IDOK), Answer(Execute, IDOK)}));
    EXPECT_EQ(Snapshot(destination), (std::vector<std::string>{"b.jpg=picture b.jpg", "b.jpg.pos=" + pointFileOfB}));
    EXPECT_EQ(Snapshot(source), sourceBefore);
}

TEST_F(Finish, ReplaceModeIntoThePicturesOwnFolderStillEndsWithTheMarkedPicture) {
    fixture::WriteBytes(source + "\\_imageloader.txt", "earlier info");
    const std::vector<std::string> earlier = Snapshot(source);
    const std::vector<std::string> foldersBefore = FolderListing(source);
    Open({"bMaxScreen=0", "des=" + source});
    LoadSourceWithMarkedB();
    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_REPLACE, IDOK), Answer(Execute, IDOK)}));

    const std::vector<std::string> backups = NewFolders(source, foldersBefore);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(Snapshot(backups[0]), earlier);
    EXPECT_EQ(Snapshot(source), (std::vector<std::string>{"b.jpg=picture b.jpg", "b.jpg.pos=" + pointFileOfB}));
}

TEST_F(Finish, NoCopyModeWritesThePointFileBesideTheSource) {
    fixture::WriteBytes(destination + "\\x.jpg", "earlier x");
    const std::vector<std::string> earlier = Snapshot(destination);
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_NONE, IDOK), Answer(Execute, IDOK)}));
    EXPECT_EQ(Snapshot(destination), earlier);
    std::vector<std::string> expected = sourceBefore;
    expected.insert(expected.begin() + 2, "b.jpg.pos=" + pointFileOfB);
    EXPECT_EQ(Snapshot(source), expected);
}

TEST_F(Finish, EndingOrGoingBackCopiesNothing) {
    const struct {
        const char* what;
        std::vector<ModalScript::Step> steps;
        bool ends;
    } cases[] = {
        {"force end, confirmed", {ChooseMode(IDC_MODE_REPLACE, IDC_FORCE_END), Answer(Uncopied, IDOK)}, true},
        // Cancel takes back the leaving, not the finish: the destination dialog is still there.
        {"force end, cancelled, then back",
         {ChooseMode(IDC_MODE_REPLACE, IDC_FORCE_END), Answer(Uncopied, IDCANCEL),
          OnDestination(ModalScript::Press(IDC_BACK))},
         false},
        // Escape and the close box go back: no key ends the program past the marks.
        {"escape",
         {OnDestination(
             [](HWND window) { PostMessageW(GetDlgItem(window, IDC_DESTINATION_FOLDER), WM_KEYDOWN, VK_ESCAPE, 0); })},
         false},
        {"close box", {OnDestination([](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); })}, false},
        {"back", {ChooseMode(IDC_MODE_REPLACE, IDC_BACK)}, false},
        {"execute, then cancel", {ChooseMode(IDC_MODE_REPLACE, IDOK), Answer(Execute, IDCANCEL)}, false},
    };
    fixture::WriteBytes(destination + "\\x.jpg", "earlier x");
    const std::vector<std::string> earlier = Snapshot(destination);
    for (const auto& c : cases) {
        Open({"bMaxScreen=0", "des=" + destination});
        LoadSourceWithMarkedB();
        EXPECT_EQ(PressFinish(c.steps), c.ends) << c.what;
        EXPECT_EQ(FolderListing(destination), (std::vector<std::string>{"x.jpg"})) << c.what;
        EXPECT_EQ(Snapshot(destination), earlier) << c.what;
        EXPECT_EQ(Snapshot(source), sourceBefore) << c.what;
        if (c.ends)
            continue;
        // The window stays as it was: selection, marks and the typed distance.
        const ImageCatalogue& catalogue = dialog->catalogue;
        EXPECT_EQ(catalogue.SelectedCount(), 2) << c.what;
        EXPECT_EQ(catalogue.entries[1].pupil1[0], -0.15) << c.what;
        EXPECT_EQ(catalogue.entries[1].pd, 63.5) << c.what;
        EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5") << c.what;
    }
}

// A picture that cannot be copied keeps the window open with everything the user decided, and says
// why; once the cause is gone, finishing again copies it and ends.
TEST_F(Finish, APictureNotDoneKeepsTheWindowAndASecondFinishCompletesIt) {
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    dialog->catalogue.entries[1].rotation = 90;
    const std::wstring report =
        L"1 枚の画像を処理できませんでした。\r\n　b.jpg（他のプログラムが使用中）\r\n\r\n"
        L"選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
        L"してください。コピーできた画像はそのまま残ります。";
    HANDLE held = CreateFileW(platform::Widen(source + "\\b.jpg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(PressFinish({ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK), Answer(report, IDOK)}));
    CloseHandle(held);
    EXPECT_TRUE(FolderListing(destination).empty());
    const ImageCatalogue& catalogue = dialog->catalogue;
    EXPECT_EQ(catalogue.SelectedCount(), 2);
    EXPECT_EQ(catalogue.current, 1);
    EXPECT_EQ(catalogue.entries[1].rotation, 90);
    EXPECT_EQ(catalogue.entries[1].pupil1[0], -0.15);
    EXPECT_EQ(catalogue.entries[1].pd, 63.5);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");

    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK)}));
    EXPECT_EQ(Snapshot(destination), (std::vector<std::string>{"b.jpg=picture b.jpg", "b.jpg.pos=" + pointFileOfB}));
}

// Keeps the finish inside its first picture until "中止" was pressed on the progress window, which
// comes up at once: an earlier point file of that picture in the destination is held open by another
// program, so the finish waits between its attempts to move it aside, and the hold ends only once the
// stop was taken. The waits are bounded only so that a broken run fails instead of hanging.
class StopWhileInHand {
public:
    explicit StopWhileInHand(const std::string& earlierPointFile) : hold(earlierPointFile) {
        SetFinishProgressDelay(0);
        platform::SetReplaceRetryWait([this](unsigned) {
            SetEvent(inHand);
            WaitForSingleObject(stopPressed, Hang);
            hold.Release();
        });
    }
    ~StopWhileInHand() {
        platform::SetReplaceRetryWait(nullptr);
        SetFinishProgressDelay(500);
        CloseHandle(inHand);
        CloseHandle(stopPressed);
    }
    StopWhileInHand(const StopWhileInHand&) = delete;
    StopWhileInHand& operator=(const StopWhileInHand&) = delete;

    bool Holding() const { return hold.Holding(); }

    ModalScript::Step PressStop() {
        return {ModalScript::WithText(L"処理中"), [this](HWND window) {
                    pressedInHand = WaitForSingleObject(inHand, Hang) == WAIT_OBJECT_0;
                    const HWND stop = GetDlgItem(window, IDCANCEL);
                    SendMessageW(stop, BM_CLICK, 0, 0);
                    // The window takes the stop by turning its button off.
                    stopTaken = !IsWindowEnabled(stop);
                    SetEvent(stopPressed);
                }};
    }

    bool pressedInHand = false;
    bool stopTaken = false;

private:
    static constexpr DWORD Hang = 20000;
    FileHold hold;
    // Manual reset: a wait after the first passes at once.
    const HANDLE inHand = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE stopPressed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// "中止" while the first of three marked pictures is in hand: that picture is done, the others are
// not and are named, the window keeps everything, and a second finish copies the rest and ends.
TEST_F(Finish, StoppingKeepsTheWindowAndASecondFinishCompletesTheRest) {
    fixture::WriteBytes(destination + "\\a.jpg.pos", "earlier a pos");
    Open({"bMaxScreen=0", "des=" + destination});
    LoadSourceWithMarkedB();
    for (ImageEntry& entry : dialog->catalogue.Pictures()) {
        entry.selected = 1;
        Mark(entry);
        entry.pd = 63.5;
    }
    const std::wstring report =
        L"2 枚の画像を処理できませんでした。\r\n　b.jpg（中止）\r\n　c.jpg（中止）\r\n\r\n"
        L"選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
        L"してください。コピーできた画像はそのまま残ります。";
    {
        StopWhileInHand stopping(destination + "\\a.jpg.pos");
        ASSERT_TRUE(stopping.Holding());
        EXPECT_FALSE(PressFinish(
            {ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK), stopping.PressStop(), Answer(report, IDOK)}));
        EXPECT_TRUE(stopping.pressedInHand);
        EXPECT_TRUE(stopping.stopTaken);
    }
    EXPECT_EQ(Snapshot(destination), (std::vector<std::string>{"a.jpg=picture a.jpg", "a.jpg.pos=" + pointFileOfB}));
    const ImageCatalogue& catalogue = dialog->catalogue;
    EXPECT_EQ(catalogue.SelectedCount(), 3);
    EXPECT_EQ(CountedPictures(catalogue), 3);
    EXPECT_EQ(catalogue.current, 1);
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "63.5");

    EXPECT_TRUE(PressFinish({ChooseMode(IDC_MODE_ADD, IDOK), Answer(Execute, IDOK)}));
    EXPECT_EQ(Snapshot(destination), (std::vector<std::string>{"a.jpg=picture a.jpg", "a.jpg.pos=" + pointFileOfB,
                                                               "b.jpg=picture b.jpg", "b.jpg.pos=" + pointFileOfB,
                                                               "c.jpg=picture c.jpg", "c.jpg.pos=" + pointFileOfB}));
    EXPECT_EQ(Snapshot(source), sourceBefore);
}

TEST_F(Finish, TheDefaultFolderComesFromTheSettingsDefault) {
    Open({"bMaxScreen=0"});
    LoadSourceWithMarkedB();
    std::string shown;
    EXPECT_TRUE(PressFinish({OnDestination([&](HWND window) {
        shown = platform::ReadWindowText(GetDlgItem(window, IDC_DESTINATION_FOLDER));
        PostMessageW(GetDlgItem(window, IDC_FORCE_END), BM_CLICK, 0, 0);
    }), Answer(Uncopied, IDOK)}));
    EXPECT_EQ(shown, platform::Narrow(L"C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ"));
}

TEST_F(Finish, WithNothingMarkedItAsksAndSavesTheInformationFileEitherWay) {
    const struct {
        int answer;
        bool ends;
    } cases[] = {{IDOK, true}, {IDCANCEL, false}};
    for (const auto& c : cases) {
        fixture::RemoveTree(source + "\\_imageloader.txt");
        Open({"bMaxScreen=0", "des=" + destination});
        LoadSourceWithMarkedB();
        // Selected but not marked does not count.
        for (ImageEntry& entry : dialog->catalogue.Pictures())
            entry.pupil1[0] = entry.pupil1[1] = entry.pupil2[0] = entry.pupil2[1] = 0.0;
        EXPECT_EQ(PressFinish({Answer(NothingMarked, c.answer)}), c.ends) << c.answer;
        EXPECT_EQ(ReadBytes(source + "\\_imageloader.txt"),
                  JoinLines({Header, "3", "a.jpg,0,1,", "b.jpg,0,1,", "c.jpg,0,0,"}))
            << c.answer;
        EXPECT_TRUE(FolderListing(destination).empty());
    }
}

class LibraryFinish : public Finish {
protected:
    void SetUp() override {
        Finish::SetUp();
        library = fixture::FreshFolder("finish_library");
        card = "M:\\dcim\\100ABCDE";
        fixture::MakeFolder("M:\\dcim");
        fixture::MakeFolder(card);
        const struct {
            const char* name;
            const char* date;
            int minute;
        } pictures[] = {{"IMG_0001.JPG", "2013:06:13 09:05:00", 0},
                        {"IMG_0002.JPG", "2013:06:14 10:00:00", 1},
                        {"IMG_0003.JPG", "2013:06:13 18:00:00", 2}};
        for (const auto& picture : pictures) {
            fixture::WriteBytes(card + "\\" + picture.name, fixture::CameraPicture(picture.date, picture.name));
            fixture::SetMinuteOffset(card + "\\" + picture.name, picture.minute);
        }
    }
    void TearDown() override {
        Finish::TearDown();
        fixture::EmptyCardDrives();
    }
    std::wstring Question() const {
        return platform::Widen("[" + library + "]に撮影日時毎にフォルダーを作成して画像をコピーします");
    }
    std::string library;
    std::string card;
};

TEST_F(LibraryFinish, FilesCardPicturesByDateAndASecondRunExtendsTheFolders) {
    Open({"bMaxScreen=0", "imageLibrary=" + library});
    ASSERT_EQ(dialog->catalogue.count, 3);
    dialog->catalogue.entries[0].selected = 1;
    dialog->catalogue.entries[1].selected = 1;
    EXPECT_TRUE(PressFinish({Answer(Question(), IDOK)}));
    EXPECT_EQ(FolderListing(library), (std::vector<std::string>{"20130613/", "20130614/"}));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"), JoinLines({Header, "1", "IMG_0001.JPG,0,1,"}));
    EXPECT_EQ(ReadBytes(library + "\\20130614\\_imageloader.txt"), JoinLines({Header, "1", "IMG_0002.JPG,0,1,"}));
    // Nothing is written to the card.
    EXPECT_EQ(FolderListing(card), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}));

    Open({"bMaxScreen=0", "imageLibrary=" + library});
    for (ImageEntry& entry : dialog->catalogue.Pictures())
        entry.selected = 1;
    dialog->catalogue.entries[0].rotation = 90;
    EXPECT_TRUE(PressFinish({Answer(Question(), IDOK)}));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"),
              JoinLines({Header, "2", "IMG_0001.JPG,90,1,", "IMG_0003.JPG,0,1,"}));
    EXPECT_EQ(ReadBytes(library + "\\20130614\\_imageloader.txt"), JoinLines({Header, "1", "IMG_0002.JPG,0,1,"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_0003.JPG", "_imageloader.txt"}));
}

TEST_F(LibraryFinish, CancelReturnsToTheWindowWithoutCopying) {
    Open({"bMaxScreen=0", "imageLibrary=" + library});
    dialog->catalogue.entries[0].selected = 1;
    EXPECT_FALSE(PressFinish({Answer(Question(), IDCANCEL)}));
    EXPECT_TRUE(FolderListing(library).empty());
    EXPECT_EQ(dialog->catalogue.SelectedCount(), 1);
}

// A selected picture without a shooting date is not filed: the window stays, the others are filed,
// and once it is unselected a second finish ends the window, filing nothing twice.
TEST_F(LibraryFinish, APictureWithoutAShootingDateKeepsTheWindow) {
    fixture::WriteBytes(card + "\\IMG_0004.JPG", fixture::CameraPicture("", "IMG_0004.JPG"));
    fixture::SetMinuteOffset(card + "\\IMG_0004.JPG", 3);
    Open({"bMaxScreen=0", "imageLibrary=" + library});
    ASSERT_EQ(dialog->catalogue.count, 4);
    for (ImageEntry& entry : dialog->catalogue.Pictures())
        entry.selected = 1;
    const std::wstring report =
        L"1 枚の画像を処理できませんでした。\r\n　IMG_0004.JPG（撮影日時がない）\r\n\r\n"
        L"選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を押"
        L"してください。コピーできた画像はそのまま残ります。";
    EXPECT_FALSE(PressFinish({Answer(Question(), IDOK), Answer(report, IDOK)}));
    EXPECT_EQ(dialog->catalogue.SelectedCount(), 4);
    const std::string june13 = JoinLines({Header, "2", "IMG_0001.JPG,0,1,", "IMG_0003.JPG,0,1,"});
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"), june13);

    dialog->catalogue.entries[3].selected = 0;
    EXPECT_TRUE(PressFinish({Answer(Question(), IDOK)}));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"), june13);
    EXPECT_EQ(FolderListing(library + "\\20130613"),
              (std::vector<std::string>{"IMG_0001.JPG", "IMG_0003.JPG", "_imageloader.txt"}));
}

TEST_F(LibraryFinish, AFolderOnAFixedDriveIsOnlySavedAndAnEmptyCatalogueLeavesNothing) {
    fixture::EmptyCardDrives();
    Open({"bMaxScreen=0", "imageLibrary=" + library});
    EXPECT_EQ(dialog->catalogue.count, 0);
    EXPECT_TRUE(PressFinish({}));
    EXPECT_TRUE(FolderListing(library).empty());

    Open({"bMaxScreen=0", "imageLibrary=" + library});
    LoadSourceWithMarkedB();
    EXPECT_TRUE(PressFinish({}));
    EXPECT_TRUE(FolderListing(library).empty());
    EXPECT_EQ(ReadBytes(source + "\\_imageloader.txt"),
              JoinLines({Header, "3", "a.jpg,0,1,", "b.jpg,0,1,", "c.jpg,0,0,"}));
}

} // namespace
