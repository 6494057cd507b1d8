#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "output/date_folders.h"
#include "output_fixture.h"
#include "platform/text.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/modal_script.h"

namespace {

using fixture::CameraPicture;
using fixture::FolderListing;
using fixture::JoinLines;
using fixture::ReadBytes;

const std::string Header = "// image loader information file";

class DateFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root = fixture::FreshFolder("date_folders");
        library = root + "\\library";
        card = root + "\\card";
        fixture::MakeFolder(library);
        fixture::MakeFolder(card);
    }
    std::string Picture(const std::string& name, const std::string& date, bool jpegThumbnail = true) {
        const std::string path = card + "\\" + name;
        fixture::WriteBytes(path, CameraPicture(date, name, jpegThumbnail));
        return path;
    }
    std::wstring Question() const {
        return platform::Widen("[" + library + "]に撮影日時毎にフォルダーを作成して画像をコピーします");
    }
    // Runs the copy and answers its question with the given button.
    void Copy(ImageCatalogue& catalogue, int answer) {
        ModalScript script({{ModalScript::WithText(Question()), ModalScript::Press(answer)}});
        CopyToDateFolders(nullptr, catalogue, library);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.unexpected.empty());
    }

    std::string root;
    std::string library;
    std::string card;
};

TEST_F(DateFolders, PrepareGivesTheFolderOfTheShootingDateOrTellsWhyNot) {
    const std::string file = root + "\\plain.txt";
    fixture::WriteBytes(file, "x");
    fixture::WriteBytes(library + "\\20200101", "a file where the folder should be");
    const struct {
        const char* what;
        std::string picture;
        std::string library;
        int result;
        std::string dateText;
        std::string dateFolder;
    } cases[] = {
        {"a camera picture", Picture("a.jpg", "2013:06:13 09:05:00"), library, 0, "20130613",
         library + "\\20130613"},
        {"a library ending in a separator", Picture("b.jpg", "2013:06:14 09:05:00"), library + "\\", 0, "20130614",
         library + "\\20130614"},
        {"an existing date folder", Picture("c.jpg", "2013:06:13 10:00:00"), library, 0, "20130613",
         library + "\\20130613"},
        {"no library", Picture("d.jpg", "2013:06:13 09:05:00"), root + "\\none", -1, "", ""},
        {"a library that is a file", Picture("e.jpg", "2013:06:13 09:05:00"), file, -1, "", ""},
        {"no Exif data", file, library, -2, "", ""},
        {"no JPEG thumbnail", Picture("f.jpg", "2013:06:13 09:05:00", false), library, -2, "", ""},
        {"no date", Picture("g.jpg", ""), library, -2, "", ""},
        {"year and month only", Picture("h.jpg", "2013:06"), library, -2, "", ""},
        {"a date that climbs out", Picture("i.jpg", "../../x"), library, -2, "", ""},
        {"a date with a separator", Picture("j.jpg", "2013/06/..\\..\\x"), library, -2, "", ""},
        {"a file in the date folder's place", Picture("k.jpg", "2020:01:01 00:00:00"), library, -2, "", ""},
    };
    for (const auto& c : cases) {
        std::string dateText = "untouched";
        std::string dateFolder = "untouched";
        EXPECT_EQ(PrepareDateFolder(c.picture, c.library, dateText, dateFolder), c.result) << c.what;
        EXPECT_EQ(dateText, c.result == 0 ? c.dateText : "untouched") << c.what;
        EXPECT_EQ(dateFolder, c.result == 0 ? c.dateFolder : "untouched") << c.what;
    }
    // Nothing was made but the two date folders, and nothing beside the library.
    EXPECT_EQ(FolderListing(library), (std::vector<std::string>{"20130613/", "20130614/", "20200101"}));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/", "library/", "plain.txt"}));
}

TEST_F(DateFolders, CancelCopiesNothing) {
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    Copy(catalogue, IDCANCEL);
    EXPECT_TRUE(FolderListing(library).empty());
}

TEST_F(DateFolders, FilesSelectedPicturesByDateWithAnInformationFileEach) {
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue,
                           {Picture("a.jpg", "2013:06:13 09:05:00"), Picture("b.jpg", "2013:06:14 08:00:00"),
                            Picture("c.jpg", "2013:06:13 18:00:00"), Picture("d.jpg", "2013:06:13 19:00:00"),
                            Picture("e.jpg", "2013:06"), Picture("f.jpg", "../../13 00:00:00")},
                           {0, 1, 2, 4, 5});
    catalogue.entries[2].rotation = 90;
    catalogue.entries[2].note = "memo";
    Copy(catalogue, IDOK);

    EXPECT_EQ(FolderListing(library), (std::vector<std::string>{"20130613/", "20130614/"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"),
              (std::vector<std::string>{"_imageloader.txt", "a.jpg", "c.jpg"}));
    EXPECT_EQ(FolderListing(library + "\\20130614"), (std::vector<std::string>{"_imageloader.txt", "b.jpg"}));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\a.jpg"), ReadBytes(card + "\\a.jpg"));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"),
              JoinLines({Header, "2", "a.jpg,0,1,", "c.jpg,90,1,memo"}));
    EXPECT_EQ(ReadBytes(library + "\\20130614\\_imageloader.txt"), JoinLines({Header, "1", "b.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/", "library/"}));
    // The copy walks the selected pictures and stops on the last.
    EXPECT_EQ(catalogue.current, 5);
}

TEST_F(DateFolders, ASecondRunExtendsTheFoldersAndListsEachPictureOnce) {
    ImageCatalogue first;
    fixture::FillCatalogue(first, {Picture("a.jpg", "2013:06:13 09:05:00"), Picture("b.jpg", "2013:06:13 10:00:00")},
                           {0, 1});
    Copy(first, IDOK);
    fixture::WriteBytes(library + "\\20130613\\_imageloader.txt",
                        JoinLines({Header, "3", "old.jpg,0,0,", "/about a", "a.jpg,0,1,", "b.jpg,0,1,"}));

    ImageCatalogue second;
    fixture::FillCatalogue(second,
                           {Picture("a.jpg", "2013:06:13 09:05:00"), Picture("c.jpg", "2013:06:13 11:00:00"),
                            Picture("d.jpg", "2013:06:13 12:00:00")},
                           {0, 1, 2});
    second.entries[0].rotation = 180;
    Copy(second, IDOK);
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"),
              JoinLines({Header, "5", "old.jpg,0,0,", "/about a", "a.jpg,180,1,", "b.jpg,0,1,", "c.jpg,0,1,",
                         "d.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"),
              (std::vector<std::string>{"_imageloader.txt", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

TEST_F(DateFolders, AMissingLibraryGetsNothing) {
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    fixture::RemoveTree(library);
    Copy(catalogue, IDOK);
    EXPECT_FALSE(fixture::Exists(library));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/"}));
}

} // namespace
