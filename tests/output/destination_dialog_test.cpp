#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/destination_dialog.h"
#include "platform/file_stream.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/support/modal_script.h"

namespace {

const std::wstring Caption = L"コピー先フォルダーの指定";
const std::wstring MissingFolder = L"指定されたフォルダーは存在しません";
const std::wstring UncopiedQuestion = L"印を付けた画像 2 枚はコピーされずに終了します。よろしいですか？";

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

std::string MakeFolder(const std::string& path) {
    CreateDirectoryW(platform::Widen(path).c_str(), nullptr);
    return path;
}

std::string MakeFile(const std::string& path) {
    platform::FilePtr file = platform::OpenFile(path, "wb");
    EXPECT_NE(file, nullptr) << path;
    return path;
}

std::wstring Text(HWND window, int id) { return platform::Widen(platform::ReadWindowText(GetDlgItem(window, id))); }

bool Checked(HWND window, int id) { return SendMessageW(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Steps on the destination dialog itself.
ModalScript::Step OnDialog(std::function<void(HWND)> act) { return {ModalScript::WithText(Caption), act}; }

std::function<void(HWND)> TypeAndChoose(const std::string& folder, int radioId, int buttonId) {
    return [folder, radioId, buttonId](HWND window) {
        platform::WriteWindowText(GetDlgItem(window, IDC_DESTINATION_FOLDER), folder);
        SendMessageW(GetDlgItem(window, radioId), BM_CLICK, 0, 0);
        PostMessageW(GetDlgItem(window, buttonId), BM_CLICK, 0, 0);
    };
}

TEST(DestinationDialog, OpensWithTheDefaultFolderAddModeAndFocusOnExecute) {
    SetEnvironmentVariableW(L"IMAGELOADER_DESTINATION", L"D:\\写真表");
    DestinationDialog dialog(nullptr, "%imageloader_destination%\\out", "C:\\prog\\ImageLoader.ini", 0);
    EXPECT_EQ(dialog.folder, platform::Narrow(L"D:\\写真表\\out"));

    std::wstring folderShown;
    std::vector<bool> checks;
    std::vector<std::wstring> buttons;
    bool focusOnExecute = false;
    ModalScript script({OnDialog([&](HWND window) {
        folderShown = Text(window, IDC_DESTINATION_FOLDER);
        for (const int id : {IDC_MODE_ADD, IDC_MODE_REPLACE, IDC_MODE_NONE})
            checks.push_back(Checked(window, id));
        for (const int id : {IDOK, IDC_FORCE_END, IDC_BACK, IDC_BROWSE, IDC_MODE_ADD, IDC_MODE_REPLACE, IDC_MODE_NONE})
            buttons.push_back(Text(window, id));
        focusOnExecute = GetFocus() == GetDlgItem(window, IDOK);
        PostMessageW(GetDlgItem(window, IDC_FORCE_END), BM_CLICK, 0, 0);
    })});
    dialog.DoModal();
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(folderShown, L"D:\\写真表\\out");
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(buttons, (std::vector<std::wstring>{L"実行＆終了", L"強制終了", L"戻る", L"...",
                                                  L"追加コピー（上記フォルダーに画像をコピー）",
                                                  L"入替えコピー(コピー前に上記フォルダー内画像をすべて削除)",
                                                  L"画像をコピーせず、登録情報ファイルをソース画像フォルダーに作成"}));
    EXPECT_TRUE(focusOnExecute);

    DestinationDialog relative(nullptr, ".\\data", "C:\\prog\\ImageLoader.ini", 0);
    EXPECT_EQ(relative.folder, "C:\\prog\\data");
}

struct EndCase {
    const char* what;
    // The marked pictures that ending without copying leaves.
    int marked;
    std::vector<ModalScript::Step> steps;
    int outcome;
    // Empty: the default folder is kept.
    std::string folder;
    int copyMode;
    INT_PTR result;
};

TEST(DestinationDialog, EachWayOfClosingGivesItsOutcome) {
    const std::string defaultFolder = MakeFolder(TempFolder() + "destination_default");
    const std::string typed = MakeFolder(TempFolder() + platform::Narrow(L"コピー先表"));
    const std::string existingFile = MakeFile(TempFolder() + "destination_file.txt");
    const std::string missing = TempFolder() + "destination_missing";
    const EndCase cases[] = {
        {"force end, nothing marked", 0, {OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDC_FORCE_END))},
         OutcomeForceEnd, "", 0, IDCANCEL},
        {"force end past marks, confirmed",
         2,
         {OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDC_FORCE_END)),
          {ModalScript::WithText(UncopiedQuestion), ModalScript::Press(IDOK)}},
         OutcomeForceEnd, "", 0, IDCANCEL},
        // Cancel keeps the dialog, with what was typed and chosen, for the finish to go on.
        {"force end past marks, cancelled, then executed",
         2,
         {OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDC_FORCE_END)),
          {ModalScript::WithText(UncopiedQuestion), ModalScript::Press(IDCANCEL)}, OnDialog(ModalScript::Press(IDOK))},
         OutcomeExecute, typed, 1, IDOK},
        // Escape and the close box go back, as "戻る" does.
        {"escape",
         2,
         {OnDialog([&](HWND window) {
             platform::WriteWindowText(GetDlgItem(window, IDC_DESTINATION_FOLDER), typed);
             PostMessageW(GetDlgItem(window, IDC_DESTINATION_FOLDER), WM_KEYDOWN, VK_ESCAPE, 0);
         })},
         OutcomeBack, "", 0, IDCANCEL},
        {"close box", 2, {OnDialog([](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); })},
         OutcomeBack, "", 0, IDCANCEL},
        // Going back takes nothing from the controls.
        {"back", 2, {OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDC_BACK))}, OutcomeBack, "", 0, IDCANCEL},
        {"execute, replace", 2, {OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDOK))}, OutcomeExecute, typed, 1,
         IDOK},
        {"execute, no copy", 2, {OnDialog(TypeAndChoose(typed, IDC_MODE_NONE, IDOK))}, OutcomeExecute, typed, 2, IDOK},
        {"execute, add", 2, {OnDialog(TypeAndChoose(typed, IDC_MODE_ADD, IDOK))}, OutcomeExecute, typed, 0, IDOK},
        // Only existence is asked for.
        {"execute on a file", 2, {OnDialog(TypeAndChoose(existingFile, IDC_MODE_ADD, IDOK))}, OutcomeExecute,
         existingFile, 0, IDOK},
        {"missing folder, then corrected",
         2,
         {OnDialog(TypeAndChoose(missing, IDC_MODE_REPLACE, IDOK)),
          {ModalScript::WithText(MissingFolder), ModalScript::Press(IDOK)},
          OnDialog(TypeAndChoose(typed, IDC_MODE_REPLACE, IDOK))},
         OutcomeExecute, typed, 1, IDOK},
        {"missing folder, then back",
         2,
         {OnDialog(TypeAndChoose(missing, IDC_MODE_NONE, IDOK)),
          {ModalScript::WithText(MissingFolder), ModalScript::Press(IDOK)}, OnDialog(ModalScript::Press(IDC_BACK))},
         OutcomeBack, missing, 2, IDCANCEL},
    };
    for (const EndCase& c : cases) {
        DestinationDialog dialog(nullptr, defaultFolder, "C:\\prog\\ImageLoader.ini", c.marked);
        ModalScript script(c.steps);
        EXPECT_EQ(dialog.DoModal(), c.result) << c.what;
        EXPECT_TRUE(script.Finished()) << c.what;
        EXPECT_TRUE(script.unexpected.empty()) << c.what;
        EXPECT_EQ(dialog.outcome, c.outcome) << c.what;
        EXPECT_EQ(dialog.folder, c.folder.empty() ? defaultFolder : c.folder) << c.what;
        EXPECT_EQ(dialog.copyMode, c.copyMode) << c.what;
    }
}

TEST(DestinationDialog, BrowsingTakesThePickedPicturesFolder) {
    const std::string start = MakeFolder(TempFolder() + "browse_start");
    // "表" and "ソ" end in the separator's byte: the folder is cut by characters.
    const std::string day = MakeFolder(MakeFolder(TempFolder() + platform::Narrow(L"写真")) + "\\" +
                                       platform::Narrow(L"day表"));
    const std::string picture = MakeFile(day + "\\" + platform::Narrow(L"顔ソ.jpg"));

    const struct {
        const char* what;
        bool confirm;
        std::string expected;
    } cases[] = {{"picked", true, day}, {"cancelled", false, start}};
    for (const auto& c : cases) {
        DestinationDialog dialog(nullptr, start, "C:\\prog\\ImageLoader.ini", 0);
        std::wstring shown;
        std::wstring firstFilter;
        ModalScript script({OnDialog(ModalScript::Press(IDC_BROWSE)),
                            {ModalScript::FileDialog(),
                             [&](HWND window) {
                                 wchar_t item[64] = {};
                                 SendDlgItemMessageW(window, ModalScript::FileTypeBox, CB_GETLBTEXT, 0,
                                                     reinterpret_cast<LPARAM>(item));
                                 firstFilter = item;
                                 if (!c.confirm) {
                                     PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                     return;
                                 }
                                 SetDlgItemTextW(window, ModalScript::FileNameBox, platform::Widen(picture).c_str());
                                 PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                             }},
                            OnDialog([&](HWND window) {
                                shown = Text(window, IDC_DESTINATION_FOLDER);
                                PostMessageW(GetDlgItem(window, IDC_BACK), BM_CLICK, 0, 0);
                            })});
        dialog.DoModal();
        EXPECT_TRUE(script.Finished()) << c.what;
        EXPECT_EQ(firstFilter, L"Image Files (*.jpg)") << c.what;
        EXPECT_EQ(shown, platform::Widen(c.expected)) << c.what;
        EXPECT_EQ(dialog.folder, c.expected) << c.what;
        EXPECT_EQ(dialog.outcome, OutcomeBack) << c.what;
    }
}

} // namespace
