#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "catalogue/folder_loading.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/catalogue/catalogue_fixture.h"

namespace {

class CardLoading : public ::testing::Test {
protected:
    void SetUp() override { fixture::EmptyCardDrives(); }
    void TearDown() override { fixture::EmptyCardDrives(); }

    // A card in reader M: with picture folder 100ABCDE holding three pictures (the newest in the middle)
    // and a folder MISC whose picture is newer still but is no picture folder.
    static void InsertCard() {
        for (const char* folder : {"M:\\DCIM", "M:\\DCIM\\100ABCDE", "M:\\DCIM\\MISC"})
            fixture::MakeFolder(folder);
        fixture::MakeFile("M:\\DCIM\\100ABCDE\\IMG_0001.JPG", 1);
        fixture::MakeFile("M:\\DCIM\\100ABCDE\\IMG_0002.JPG", 30);
        fixture::MakeFile("M:\\DCIM\\100ABCDE\\IMG_0003.JPG", 20);
        fixture::MakeFile("M:\\DCIM\\100ABCDE\\notes.txt", 40);
        fixture::MakeFile("M:\\DCIM\\MISC\\IMG_9999.JPG", 50);
    }

    static std::string Caption(const MainDialog& dialog) { return platform::ReadWindowText(dialog.Window()); }
    static std::string Position(const MainDialog& dialog) {
        return platform::ReadWindowText(dialog.Item(IDC_POSITION));
    }
    static std::vector<std::string> Paths(const MainDialog& dialog) {
        std::vector<std::string> paths;
        for (int i = 0; i < dialog.catalogue.count; ++i)
            paths.push_back(dialog.catalogue.entries[i].path);
        return paths;
    }
    static void ClickReload(const MainDialog& dialog) {
        SendMessageW(dialog.Window(), WM_COMMAND, MAKEWPARAM(IDC_RELOAD, BN_CLICKED),
                     reinterpret_cast<LPARAM>(dialog.Item(IDC_RELOAD)));
    }
};

TEST_F(CardLoading, OpensOnTheNewestPictureAndEmptiesWhenTheCardIsGone) {
    InsertCard();
    fixture::UseSettings({"bMaxScreen=0"});
    MainDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(Caption(dialog), "M:\\dcim\\100ABCDE\\IMG_0002.JPG");
    EXPECT_EQ(Position(dialog), "3/3");
    ASSERT_EQ(dialog.catalogue.count, 3);
    EXPECT_EQ(dialog.catalogue.entries[0].path, "M:\\dcim\\100ABCDE\\IMG_0001.JPG");
    EXPECT_EQ(dialog.catalogue.entries[1].path, "M:\\dcim\\100ABCDE\\IMG_0003.JPG");

    fixture::EmptyCardDrives();
    ClickReload(dialog);
    EXPECT_EQ(Caption(dialog), "画像ローダー");
    EXPECT_EQ(Position(dialog), "0/0");
    EXPECT_EQ(dialog.catalogue.count, 0);
    EXPECT_EQ(dialog.catalogue.current, 0);
    EXPECT_TRUE(dialog.catalogue.CurrentEntry().path.empty());
    EXPECT_EQ(dialog.catalogue.CurrentEntry().pd, 0.0);
}

TEST_F(CardLoading, ShowsTheNewestOrTheOldestPictureAsTheSettingSays) {
    const struct {
        std::vector<std::string> settings;
        bool card;
        const char* caption;
        const char* position;
    } cases[] = {
        {{}, true, "M:\\dcim\\100ABCDE\\IMG_0002.JPG", "3/3"},
        {{"bShowLast=1"}, true, "M:\\dcim\\100ABCDE\\IMG_0002.JPG", "3/3"},
        {{"bShowLast=0"}, true, "M:\\dcim\\100ABCDE\\IMG_0001.JPG", "1/3"},
        {{"bShowLast=1"}, false, "画像ローダー", "0/0"},
    };
    for (const auto& c : cases) {
        fixture::EmptyCardDrives();
        if (c.card)
            InsertCard();
        std::vector<std::string> settings = c.settings;
        settings.push_back("bMaxScreen=0");
        fixture::UseSettings(settings);
        MainDialog dialog;
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(Caption(dialog), c.caption);
        EXPECT_EQ(Position(dialog), c.position);
    }
}

TEST_F(CardLoading, SortsThePicturesOfAllFoldersByFileTime) {
    for (const char* folder : {"M:\\dcim", "M:\\dcim\\100ABCDE", "M:\\dcim\\101ABCDE"})
        fixture::MakeFolder(folder);
    fixture::MakeFile("M:\\dcim\\100ABCDE\\a.jpg", 1);
    fixture::MakeFile("M:\\dcim\\100ABCDE\\c.JPG", 5);
    fixture::MakeFile("M:\\dcim\\101ABCDE\\b.jpg", 3);
    fixture::MakeFile("M:\\dcim\\101ABCDE\\d.jpg", 0);
    // Pictures on a card start blank even where an information file lies beside them.
    fixture::WriteBytes("M:\\dcim\\100ABCDE\\_imageloader.txt",
                        fixture::JoinLines({"// image loader information file", "1", "a.jpg,90,1,memo"}));
    fixture::UseSettings({"bMaxScreen=0"});

    MainDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(Paths(dialog), (std::vector<std::string>{"M:\\dcim\\101ABCDE\\d.jpg", "M:\\dcim\\100ABCDE\\a.jpg",
                                                       "M:\\dcim\\101ABCDE\\b.jpg", "M:\\dcim\\100ABCDE\\c.JPG"}));
    EXPECT_EQ(dialog.catalogue.entries[1].selected, 0);
    EXPECT_EQ(dialog.catalogue.entries[1].rotation, 0);
    EXPECT_EQ(dialog.catalogue.entries[1].note, "");
}

TEST_F(CardLoading, ReloadSavesTheFolderBeingLeft) {
    const std::string folder = fixture::FreshFolder("card_loading_left");
    fixture::MakeFile(folder + "\\a.jpg", 0);
    InsertCard();
    fixture::UseSettings({"bMaxScreen=0"});
    MainDialog dialog;
    ASSERT_TRUE(dialog.Create());
    LoadFolder(dialog.catalogue, folder, 1);
    dialog.catalogue.entries[0].selected = 1;
    dialog.RefreshCurrentImage();
    EXPECT_EQ(Caption(dialog), folder + "\\a.jpg");
    EXPECT_EQ(Position(dialog), "1/1");

    ClickReload(dialog);
    EXPECT_EQ(fixture::ReadBytes(folder + "\\_imageloader.txt"),
              fixture::JoinLines({"// image loader information file", "1", "a.jpg,0,1,"}));
    EXPECT_EQ(Position(dialog), "3/3");
    // A card itself is never written to, so reloading it again leaves no file there.
    ClickReload(dialog);
    EXPECT_FALSE(fixture::Exists("M:\\dcim\\100ABCDE\\_imageloader.txt"));
    fixture::RemoveTree(folder);
}

TEST_F(CardLoading, PassesOverNamesCodePage932CannotHoldAndTouchesNoFile) {
    // Through a look-alike conversion "a¥b.JPG" would become the path of a\b.JPG, "Café.JPG" a second
    // Cafe.JPG and 101ÄBCDE a second 101ABCDE; each of those is newer than every picture that counts.
    for (const wchar_t* folder : {L"M:\\DCIM", L"M:\\DCIM\\100ABCDE", L"M:\\DCIM\\100ABCDE\\a", L"M:\\DCIM\\101ABCDE",
                                  L"M:\\DCIM\\101\u00C4BCDE"})
        fixture::MakeFolder(std::wstring(folder));
    const struct {
        const wchar_t* path;
        int minuteOffset;
    } files[] = {
        {L"M:\\DCIM\\100ABCDE\\IMG_0001.JPG", 1},      {L"M:\\DCIM\\100ABCDE\\Cafe.JPG", 2},
        {L"M:\\DCIM\\101ABCDE\\IMG_0101.JPG", 3},      {L"M:\\DCIM\\100ABCDE\\Caf\u00E9.JPG", 4},
        {L"M:\\DCIM\\100ABCDE\\a\u00A5b.JPG", 5},      {L"M:\\DCIM\\100ABCDE\\a\\b.JPG", 6},
        {L"M:\\DCIM\\101\u00C4BCDE\\IMG_0101.JPG", 7},
    };
    for (const auto& file : files)
        fixture::MakeFile(std::wstring(file.path), file.minuteOffset);
    const std::vector<std::wstring> before = fixture::Listing(L"M:\\DCIM");
    ASSERT_EQ(before.size(), 11u);
    fixture::UseSettings({"bMaxScreen=0"});

    MainDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(Paths(dialog),
              (std::vector<std::string>{"M:\\dcim\\100ABCDE\\IMG_0001.JPG", "M:\\dcim\\100ABCDE\\Cafe.JPG",
                                        "M:\\dcim\\101ABCDE\\IMG_0101.JPG"}));
    EXPECT_EQ(Caption(dialog), "M:\\dcim\\101ABCDE\\IMG_0101.JPG");
    EXPECT_EQ(Position(dialog), "3/3");

    ClickReload(dialog);
    EXPECT_EQ(Position(dialog), "3/3");
    EXPECT_EQ(fixture::Listing(L"M:\\DCIM"), before);
}

} // namespace
