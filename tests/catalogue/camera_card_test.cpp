#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/camera_card.h"
#include "catalogue_fixture.h"

namespace {

struct CardCase {
    const char* name;
    std::vector<std::string> folders;
    int searchFloppy;
    int result;
    std::vector<std::string> expected;
};

class CameraFolders : public ::testing::TestWithParam<CardCase> {
protected:
    void SetUp() override { fixture::EmptyCardDrives(); }
    void TearDown() override { fixture::EmptyCardDrives(); }
};

TEST_P(CameraFolders, ListsThePictureFoldersOfTheFirstCard) {
    const CardCase& c = GetParam();
    for (const std::string& folder : c.folders)
        fixture::MakeFolder(folder);

    FileList list;
    EXPECT_EQ(FindCameraFolders(list, c.searchFloppy), c.result);
    std::vector<std::string> found;
    while (const std::string* folder = list.Next())
        found.push_back(*folder);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CameraFolders,
    ::testing::Values(
        CardCase{
            "only_dcf_folders", {"M:\\DCIM", "M:\\DCIM\\100ABCDE", "M:\\DCIM\\MISC"}, 0, 0, {"M:\\dcim\\100ABCDE"}},
        CardCase{"eight_bytes_three_digits",
                 {"M:\\dcim", "M:\\dcim\\1000ABCD", "M:\\dcim\\10ABCDEF", "M:\\dcim\\100ABCD", "M:\\dcim\\100ABCDEF",
                  "M:\\dcim\\A00ABCDE", "M:\\dcim\\102_____"},
                 0,
                 0,
                 {"M:\\dcim\\1000ABCD", "M:\\dcim\\102_____"}},
        CardCase{"dcim_in_any_case", {"M:\\Dcim", "M:\\Dcim\\101XYZAB"}, 0, 0, {"M:\\dcim\\101XYZAB"}},
        CardCase{"drive_without_dcim_passed_over",
                 {"M:\\other", "N:\\DCIM", "N:\\DCIM\\100NNNNN"},
                 0,
                 0,
                 {"N:\\dcim\\100NNNNN"}},
        CardCase{"first_card_in_letter_order",
                 {"N:\\DCIM", "N:\\DCIM\\100NNNNN", "M:\\DCIM", "M:\\DCIM\\100MMMMM", "M:\\DCIM\\101MMMMM"},
                 0,
                 0,
                 {"M:\\dcim\\100MMMMM", "M:\\dcim\\101MMMMM"}},
        CardCase{"first_card_ends_search_without_folders",
                 {"M:\\DCIM", "M:\\DCIM\\MISC", "N:\\DCIM", "N:\\DCIM\\100NNNNN"},
                 0,
                 0,
                 {}},
        CardCase{"floppy_letters_skipped",
                 {"B:\\DCIM", "B:\\DCIM\\100BBBBB", "M:\\DCIM", "M:\\DCIM\\100MMMMM"},
                 0,
                 0,
                 {"M:\\dcim\\100MMMMM"}},
        CardCase{"floppy_letters_searched_first",
                 {"B:\\DCIM", "B:\\DCIM\\100BBBBB", "M:\\DCIM", "M:\\DCIM\\100MMMMM"},
                 1,
                 0,
                 {"B:\\dcim\\100BBBBB"}},
        CardCase{"only_floppy_card_skipped", {"B:\\DCIM", "B:\\DCIM\\100BBBBB"}, 0, -1, {}},
        CardCase{"fixed_disk_never_counts", {"C:\\dcim", "C:\\dcim\\100CCCCC"}, 1, -1, {}},
        CardCase{"no_card", {}, 1, -1, {}}),
    [](const ::testing::TestParamInfo<CardCase>& param) { return std::string(param.param.name); });

TEST(CameraFolders, AppendsToTheListItIsGiven) {
    fixture::EmptyCardDrives();
    fixture::MakeFolder("M:\\DCIM");
    fixture::MakeFolder("M:\\DCIM\\100ABCDE");
    FileList list;
    list.Add("earlier");
    EXPECT_EQ(FindCameraFolders(list, 0), 0);
    EXPECT_EQ(*list.Next(), "earlier");
    EXPECT_EQ(*list.Next(), "M:\\dcim\\100ABCDE");
    EXPECT_EQ(list.Next(), nullptr);
    fixture::EmptyCardDrives();
}

TEST(IsOnRemovableDrive, AsksForTheDriveOfThePath) {
    const struct {
        std::string path;
        bool removable;
    } cases[] = {
        {"M:\\dcim\\100ABCDE\\IMG_0001.JPG", true},
        {"n:\\a.jpg", true},
        {"B:\\a.jpg", true},
        {"C:\\pictures\\a.jpg", false},
        {fixture::TempFolder() + "a.jpg", false},
        {"\\\\server\\share\\a.jpg", false},
        {"a.jpg", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOnRemovableDrive(c.path), c.removable) << c.path;
}

// A volume that arrives counts as a card by the rules of the card search, drive by drive.
TEST(IsCameraCardRoot, TakesARemovableDriveWithDcimThatTheSearchLooksAt) {
    fixture::EmptyCardDrives();
    for (const char* folder : {"M:\\Dcim", "N:\\other", "B:\\DCIM", "C:\\dcim"})
        fixture::MakeFolder(folder);
    const struct {
        const char* root;
        int searchFloppy;
        bool card;
    } cases[] = {
        {"M:\\", 0, true}, {"N:\\", 0, false}, {"B:\\", 0, false},
        {"B:\\", 1, true}, {"C:\\", 1, false}, {"", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCameraCardRoot(c.root, c.searchFloppy), c.card) << c.root << " " << c.searchFloppy;
    fixture::EmptyCardDrives();
}

} // namespace
