#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "catalogue/folder_loading.h"
#include "catalogue/path_string.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/file_dialog_answer.h"

namespace {

const char* const Header = "// image loader information file";

// "画像指定" answered with the given file, or cancelled for an empty path.
void PickThroughDialog(MainDialog& dialog, const std::string& file) {
    EXPECT_TRUE(PickThroughFileDialog(dialog.Window(), IDC_PICK_FOLDER, file)) << file;
}

void Pick(MainDialog& dialog, const std::string& file) { PickThroughDialog(dialog, file); }

enum Key { Right, Left, CtrlRight, CtrlLeft };

// The arrow key as the window receives it, with Ctrl held in the thread's keyboard state.
void Press(MainDialog& dialog, Key key) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    const BYTE control = state[VK_CONTROL];
    state[VK_CONTROL] = (key == CtrlRight || key == CtrlLeft) ? 0x80 : 0;
    SetKeyboardState(state);
    const WPARAM code = (key == Right || key == CtrlRight) ? VK_RIGHT : VK_LEFT;
    SendMessageW(dialog.Window(), WM_KEYDOWN, code, 1);
    state[VK_CONTROL] = control;
    SetKeyboardState(state);
}

std::string Caption(const MainDialog& dialog) { return platform::ReadWindowText(dialog.Window()); }
std::string Position(const MainDialog& dialog) { return platform::ReadWindowText(dialog.Item(IDC_POSITION)); }

std::vector<std::string> Paths(const MainDialog& dialog) {
    std::vector<std::string> paths;
    for (int i = 0; i < dialog.catalogue.count; ++i)
        paths.push_back(dialog.catalogue.entries[i].path);
    return paths;
}

class FolderPicking : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        root = fixture::FreshFolder("folder_test");
    }
    void TearDown() override {
        // The file dialog may leave the process inside a folder it picked, which then cannot be removed.
        SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
        fixture::RemoveTree(root);
        fixture::EmptyCardDrives();
    }

    std::unique_ptr<MainDialog> Open() {
        auto dialog = std::make_unique<MainDialog>();
        EXPECT_TRUE(dialog->Create());
        return dialog;
    }

    // Entries under root, each a path relative to root: a last component with an extension is a file,
    // made a minute after the one before; any other is a folder.
    void Make(const std::vector<std::string>& entries) {
        int minute = 0;
        for (const std::string& entry : entries) {
            const std::string path = root + "\\" + entry;
            const std::string name = LastComponent(entry, '\\');
            if (name.find('.', 1) != std::string::npos)
                fixture::MakeFile(path, ++minute);
            else
                fixture::MakeFolder(path);
        }
    }

    std::string root;
};

TEST_F(FolderPicking, LoadsThePickedFilesFolderOldestFirstAndSortsItsSiblings) {
    Make({"photos", "photos\\2013", "photos\\2013\\a.jpg", "photos\\2013\\b.jpg", "photos\\2013\\notes.txt",
          "photos\\2012", "photos\\Abc", "photos\\あ", "photos\\ｱ", "photos\\一", "photos\\亜", "photos\\.hidden"});
    fixture::MakeFile(root + "\\photos\\loose.jpg", 0);
    auto dialog = Open();

    PickThroughDialog(*dialog, root + "\\photos\\2013\\b.jpg");
    EXPECT_EQ(Paths(*dialog),
              (std::vector<std::string>{root + "\\photos\\2013\\a.jpg", root + "\\photos\\2013\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.current, 0);
    EXPECT_EQ(Caption(*dialog), root + "\\photos\\2013\\a.jpg");
    EXPECT_EQ(Position(*dialog), "1/2");
    EXPECT_EQ(dialog->folderNavigation.folderName, "2013");
    EXPECT_EQ(dialog->folderNavigation.parentFolder, root + "\\photos");
    // Code page 932 order: half-width katakana before kana, "亜" (0x889F) before "一" (0x88EA).
    EXPECT_EQ(dialog->folderNavigation.siblingFolders.items,
              (std::vector<std::string>{"2012", "2013", "Abc", "ｱ", "あ", "亜", "一"}));
}

TEST_F(FolderPicking, CancellingChangesNothingAndSavesNothing) {
    Make({"kept", "kept\\a.jpg", "kept\\b.jpg", "other", "other\\c.jpg"});
    auto dialog = Open();
    Pick(*dialog, root + "\\kept\\a.jpg");
    fixture::RemoveTree(root + "\\kept\\_imageloader.txt");
    dialog->catalogue.entries[1].selected = 1;
    dialog->catalogue.current = 1;
    dialog->RefreshCurrentImage();
    platform::WriteWindowText(dialog->Item(IDC_DISTANCE), "63.5");

    PickThroughDialog(*dialog, "");
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{root + "\\kept\\a.jpg", root + "\\kept\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.current, 1);
    EXPECT_EQ(dialog->catalogue.entries[1].pd, 0.0);
    EXPECT_EQ(dialog->folderNavigation.folderName, "kept");
    EXPECT_FALSE(fixture::Exists(root + "\\kept\\_imageloader.txt"));
}

TEST_F(FolderPicking, SavesTheFolderBeingLeftWithTheTypedDistance) {
    Make({"first", "first\\a.jpg", "second", "second\\b.jpg"});
    auto dialog = Open();
    Pick(*dialog, root + "\\first\\a.jpg");
    dialog->catalogue.entries[0].rotation = 90;
    platform::WriteWindowText(dialog->Item(IDC_DISTANCE), "63.5");

    Pick(*dialog, root + "\\second\\b.jpg");
    EXPECT_EQ(fixture::ReadBytes(root + "\\first\\_imageloader.txt"), fixture::JoinLines({Header, "1", "a.jpg,90,0,"}));
    EXPECT_EQ(Caption(*dialog), root + "\\second\\b.jpg");
    // The distance went into the entry left behind, and the new picture shows its own.
    EXPECT_EQ(platform::ReadWindowText(dialog->Item(IDC_DISTANCE)), "50.0");
}

TEST_F(FolderPicking, CutsAJapanesePathByCharacters) {
    // "ソ" is 0x83 0x5C: cut by bytes, the folder would be "写真\\\x83".
    Make({"写真", "写真\\ソファ.jpg", "写真\\表.jpg", "十"});
    auto dialog = Open();
    Pick(*dialog, root + "\\写真\\ソファ.jpg");
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{root + "\\写真\\ソファ.jpg", root + "\\写真\\表.jpg"}));
    EXPECT_EQ(dialog->folderNavigation.folderName, "写真");
    EXPECT_EQ(dialog->folderNavigation.parentFolder, root);
    EXPECT_EQ(dialog->folderNavigation.siblingFolders.items, (std::vector<std::string>{"写真", "十"}));
}

TEST_F(FolderPicking, AFileAtADrivesRootLoadsTheRootItself) {
    fixture::MakeFile("N:\\b.jpg", 1);
    fixture::MakeFolder("N:\\pictures");
    fixture::MakeFile("N:\\pictures\\c.jpg", 2);
    fixture::MakeFolder("N:\\other");
    auto dialog = Open();
    Pick(*dialog, "N:\\b.jpg");
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{"N:\\b.jpg"});
    EXPECT_EQ(dialog->folderNavigation.folderName, "N:");
    EXPECT_EQ(dialog->folderNavigation.parentFolder, "N:");
    EXPECT_EQ(dialog->folderNavigation.siblingFolders.items, (std::vector<std::string>{"other", "pictures"}));

    // The root is none of its own folders, so the arrow goes to the last of them.
    Press(*dialog, Right);
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{"N:\\pictures\\c.jpg"});
    fixture::RemoveTree("N:\\b.jpg");
}

struct StepCase {
    const char* description;
    std::vector<std::string> tree;
    const char* picked;
    std::vector<Key> keys;
    const char* loaded;
    const char* folderName;
};

TEST_F(FolderPicking, ArrowKeysStepToTheNearestSiblingWithPictures) {
    const std::vector<std::string> abc = {"A", "A\\a.jpg", "B", "C", "C\\c.jpg"};
    const StepCase cases[] = {
        {"skips an empty folder", abc, "A\\a.jpg", {Right}, "C\\c.jpg", "C"},
        {"reloads the last", abc, "C\\c.jpg", {Right}, "C\\c.jpg", "C"},
        {"skips it going back", abc, "C\\c.jpg", {Left}, "A\\a.jpg", "A"},
        {"pictures one level down",
         {"A", "A\\a.jpg", "B", "B\\100XYZ", "B\\100XYZ\\b.jpg"},
         "A\\a.jpg",
         {Right},
         "B\\100XYZ\\b.jpg",
         "B"},
        {"a sub-folder without pictures",
         {"A", "A\\a.jpg", "B", "B\\sub", "C", "C\\c.jpg"},
         "A\\a.jpg",
         {Right},
         "C\\c.jpg",
         "C"},
        {"only files that are no pictures",
         {"A", "A\\a.jpg", "B", "B\\x.jpeg", "B\\x.jpg.txt", "B\\.hidden.jpg", "B\\.cache", "B\\.cache\\c.jpg", "C",
          "C\\C.JPG"},
         "A\\a.jpg",
         {Right},
         "C\\C.JPG",
         "C"},
        {"walks back at the end",
         {"A", "A\\a.jpg", "B", "B\\b.jpg", "C", "D"},
         "A\\a.jpg",
         {Right, Right},
         "B\\b.jpg",
         "B"},
        {"walks forward at the start",
         {"A", "B", "B\\b.jpg", "C", "C\\c.jpg"},
         "C\\c.jpg",
         {Left, Left},
         "B\\b.jpg",
         "B"},
        {"Ctrl Left takes the first",
         {"A", "A\\a.jpg", "B", "B\\b.jpg", "C", "C\\c.jpg"},
         "C\\c.jpg",
         {CtrlLeft},
         "A\\a.jpg",
         "A"},
        {"Ctrl Left else the second", {"A", "B", "B\\b.jpg", "C", "C\\c.jpg"}, "C\\c.jpg", {CtrlLeft}, "B\\b.jpg", "B"},
        {"Ctrl Left else the last again", {"A", "B", "C", "C\\c.jpg"}, "C\\c.jpg", {CtrlLeft}, "C\\c.jpg", "C"},
        {"Ctrl Right takes the last",
         {"A", "A\\a.jpg", "B", "B\\b.jpg", "C", "C\\c.jpg"},
         "A\\a.jpg",
         {CtrlRight},
         "C\\c.jpg",
         "C"},
        {"Ctrl Right else the one before",
         {"A", "A\\a.jpg", "B", "B\\b.jpg", "C"},
         "A\\a.jpg",
         {CtrlRight},
         "B\\b.jpg",
         "B"},
        {"nothing else usable", {"A", "A\\a.jpg", "B"}, "A\\a.jpg", {Right, Right}, "A\\a.jpg", "A"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.description);
        fixture::RemoveTree(root);
        fixture::MakeFolder(root);
        fixture::MakeFolder(root + "\\parent");
        std::vector<std::string> tree;
        for (const std::string& entry : c.tree)
            tree.push_back("parent\\" + entry);
        Make(tree);
        auto dialog = Open();
        Pick(*dialog, root + "\\parent\\" + c.picked);
        for (Key key : c.keys)
            Press(*dialog, key);
        EXPECT_EQ(Caption(*dialog), root + "\\parent\\" + c.loaded);
        EXPECT_EQ(dialog->folderNavigation.folderName, c.folderName);
    }
}

TEST_F(FolderPicking, ANameIsTakenOverEvenWhenNothingIsLoaded) {
    // Only the folder shown has pictures, and it is emptied behind the program's back.
    Make({"A", "B", "B\\b.jpg", "C"});
    auto dialog = Open();
    Pick(*dialog, root + "\\B\\b.jpg");
    fixture::RemoveTree(root + "\\B\\b.jpg");
    Press(*dialog, Right);
    EXPECT_EQ(Paths(*dialog), std::vector<std::string>{root + "\\B\\b.jpg"});
    EXPECT_EQ(dialog->folderNavigation.folderName, "A");
}

TEST_F(FolderPicking, WithoutAPickedFolderTheKeysOnlyStoreTheDistanceAndSave) {
    Make({"A", "A\\a.jpg", "B", "B\\b.jpg"});
    auto dialog = Open();
    LoadFolder(dialog->catalogue, root + "\\A", 1);
    dialog->RefreshCurrentImage();
    for (Key key : {Right, Left, CtrlRight, CtrlLeft}) {
        fixture::RemoveTree(root + "\\A\\_imageloader.txt");
        dialog->catalogue.entries[0].pd = 0.0;
        platform::WriteWindowText(dialog->Item(IDC_DISTANCE), "63.5");
        Press(*dialog, key);
        EXPECT_EQ(Paths(*dialog), std::vector<std::string>{root + "\\A\\a.jpg"});
        EXPECT_EQ(dialog->catalogue.entries[0].pd, 63.5);
        EXPECT_EQ(fixture::ReadBytes(root + "\\A\\_imageloader.txt"), fixture::JoinLines({Header, "1", "a.jpg,0,0,"}));
    }
}

TEST_F(FolderPicking, ComingBackRestoresSelectionsTurnsAndNotes) {
    Make({"A", "A\\a1.jpg", "A\\a2.jpg", "B", "B\\b.jpg"});
    fixture::WriteBytes(root + "\\A\\_imageloader.txt",
                        fixture::JoinLines({Header, "2", "a1.jpg,0,0,", "/checked", "a2.jpg,0,0,left eye"}));
    auto dialog = Open();
    Pick(*dialog, root + "\\A\\a1.jpg");
    // Space selects a1.jpg, N goes on to a2.jpg, L turns it.
    for (WPARAM key : {WPARAM{VK_SPACE}, WPARAM{'N'}, WPARAM{'L'}})
        SendMessageW(dialog->Window(), WM_KEYDOWN, key, 1);
    ASSERT_EQ(dialog->catalogue.current, 1);

    Press(*dialog, Right);
    EXPECT_EQ(Caption(*dialog), root + "\\B\\b.jpg");
    EXPECT_EQ(dialog->catalogue.entries[0].selected, 0);
    Press(*dialog, Left);
    ASSERT_EQ(Paths(*dialog), (std::vector<std::string>{root + "\\A\\a1.jpg", root + "\\A\\a2.jpg"}));
    EXPECT_EQ(dialog->catalogue.entries[0].selected, 1);
    EXPECT_EQ(dialog->catalogue.entries[1].rotation, -90);
    EXPECT_EQ(dialog->catalogue.entries[1].note, "left eye");
    EXPECT_EQ(dialog->catalogue.entries[1].comments.items, std::vector<std::string>{"/checked"});
    EXPECT_EQ(fixture::ReadBytes(root + "\\A\\_imageloader.txt"),
              fixture::JoinLines({Header, "2", "a1.jpg,0,1,", "/checked", "a2.jpg,-90,0,left eye"}));
}

TEST_F(FolderPicking, AHandCraftedInformationFileShowsOnlyTheFoldersOwnPictures) {
    Make({"parent", "parent\\F", "parent\\F\\a.jpg", "parent\\F\\b.jpg", "parent\\outside.jpg", "parent\\G",
          "parent\\G\\g.jpg"});
    const std::string parent = root + "\\parent";
    fixture::WriteBytes(
        parent + "\\F\\_imageloader.txt",
        fixture::JoinLines({Header, "2147483647", "..\\outside.jpg,0,1,up", parent + "\\outside.jpg,0,1,abs",
                            "NUL,0,1,device", "com1.jpg,0,1,", std::string(5000, 'y') + ",0,1,", "a.jpg,90,1,kept"}));
    const std::vector<std::string> parentBefore = fixture::FolderListing(parent);
    auto dialog = Open();
    Pick(*dialog, parent + "\\F\\b.jpg");
    EXPECT_EQ(Paths(*dialog), (std::vector<std::string>{parent + "\\F\\a.jpg", parent + "\\F\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.entries[0].note, "kept");

    Press(*dialog, Right);
    EXPECT_EQ(Caption(*dialog), parent + "\\G\\g.jpg");
    EXPECT_EQ(fixture::ReadBytes(parent + "\\F\\_imageloader.txt"),
              fixture::JoinLines({Header, "2", "a.jpg,90,1,kept", "b.jpg,0,0,"}));
    EXPECT_EQ(fixture::FolderListing(parent + "\\F"), (std::vector<std::string>{"_imageloader.txt", "a.jpg", "b.jpg"}));
    EXPECT_EQ(fixture::FolderListing(parent), parentBefore);
    EXPECT_EQ(fixture::FolderListing(parent + "\\G"), std::vector<std::string>{"g.jpg"});
}

TEST_F(FolderPicking, PicturesTheInformationFileDoesNotListJoinInFileTimeOrder) {
    Make({"F", "F\\a.jpg", "F\\c,d.jpg", "F\\b.jpg", "G", "G\\g.jpg"});
    fixture::WriteBytes(root + "\\F\\_imageloader.txt", fixture::JoinLines({Header, "1", "a.jpg,90,1,"}));
    auto dialog = Open();
    Pick(*dialog, root + "\\F\\a.jpg");
    ASSERT_EQ(Paths(*dialog),
              (std::vector<std::string>{root + "\\F\\a.jpg", root + "\\F\\c,d.jpg", root + "\\F\\b.jpg"}));
    EXPECT_EQ(dialog->catalogue.entries[0].selected, 1);
    EXPECT_EQ(dialog->catalogue.entries[0].rotation, 90);
    for (int i : {1, 2}) {
        EXPECT_EQ(dialog->catalogue.entries[i].selected, 0);
        EXPECT_EQ(dialog->catalogue.entries[i].rotation, 0);
    }
    EXPECT_EQ(Position(*dialog), "1/3");

    Press(*dialog, Right);
    EXPECT_EQ(fixture::ReadBytes(root + "\\F\\_imageloader.txt"),
              fixture::JoinLines({Header, "3", "a.jpg,90,1,", "c,d.jpg,0,0,", "b.jpg,0,0,"}));
}

} // namespace
