#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue_fixture.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

const char* const Header = "// image loader information file";

class InfoFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fixture::FreshFolder("info_file_test");
        infoPath = folder + "\\_imageloader.txt";
    }
    void TearDown() override { fixture::RemoveTree(folder); }

    // Pictures on disk, one minute apart in the order given, and a catalogue holding them in that order.
    void Pictures(ImageCatalogue& catalogue, const std::vector<std::string>& names) {
        std::vector<ImageEntry> pictures(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            fixture::MakeFile(folder + "\\" + names[i], static_cast<int>(i));
            pictures[i].SetPath(folder + "\\" + names[i]);
        }
        catalogue.Fill(std::move(pictures));
    }

    void WriteInfo(const std::vector<std::string>& lines) { fixture::WriteBytes(infoPath, fixture::JoinLines(lines)); }

    std::string Name(const ImageCatalogue& catalogue, int index) const {
        return catalogue.entries[static_cast<size_t>(index)].path.substr(folder.size() + 1);
    }

    std::string folder;
    std::string infoPath;
};

TEST_F(InfoFile, WritesEachPictureAsNameRotationSelectionNoteAndReadsItBack) {
    {
        ImageCatalogue catalogue;
        Pictures(catalogue, {"a.jpg", "b.jpg"});
        catalogue.entries[0].rotation = 90;
        catalogue.entries[0].selected = 1;
        catalogue.entries[1].SetNote("memo");
        catalogue.current = 1;
        EXPECT_EQ(SaveInfoFile(catalogue), 0);
    }
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,90,1,", "b.jpg,0,0,memo"}));
    EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(infoPath, platform::RunTag())));

    ImageCatalogue reader;
    reader.current = 1;
    EXPECT_EQ(LoadInfoFile(reader, folder, 1), 0);
    ASSERT_EQ(reader.count, 2);
    EXPECT_EQ(reader.current, 0);
    const ImageEntry& a = reader.entries[0];
    const ImageEntry& b = reader.entries[1];
    EXPECT_EQ(a.path, folder + "\\a.jpg");
    EXPECT_EQ(a.rotation, 90);
    EXPECT_EQ(a.selected, 1);
    EXPECT_EQ(a.note, "");
    EXPECT_EQ(b.path, folder + "\\b.jpg");
    EXPECT_EQ(b.rotation, 0);
    EXPECT_EQ(b.selected, 0);
    EXPECT_EQ(b.note, "memo");
    EXPECT_NE(a.fileTime, 0u);
    EXPECT_TRUE(reader.entries[2].path.empty());
}

struct SaveFault {
    const char* name;
    // Spoils the folder of the pictures, given the information file's path.
    void (*spoil)(const std::string& folder, const std::string& infoPath);
};

const SaveFault SaveFaults[] = {
    {"folder_removed", [](const std::string& folder, const std::string&) { fixture::RemoveTree(folder); }},
    {"name_taken_by_a_folder", [](const std::string&, const std::string& infoPath) { fixture::MakeFolder(infoPath); }},
};

TEST_F(InfoFile, AFileThatCannotBeWrittenIsToldToTheCaller) {
    // The replacing rename tries again for a while before it gives up; here it gives up at once.
    platform::SetReplaceRetryWait([](unsigned) {});
    for (const SaveFault& fault : SaveFaults) {
        SCOPED_TRACE(fault.name);
        fixture::RemoveTree(folder);
        fixture::MakeFolder(folder);
        ImageCatalogue catalogue;
        Pictures(catalogue, {"a.jpg"});
        catalogue.entries[0].selected = 1;
        fault.spoil(folder, infoPath);
        EXPECT_EQ(SaveInfoFile(catalogue), InfoFileNotSaved);
        EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(infoPath, platform::RunTag())));
    }
    platform::SetReplaceRetryWait(nullptr);
}

TEST_F(InfoFile, CommentLinesStayWithTheirPictureThroughTheSort) {
    fixture::MakeFile(folder + "\\a.jpg", 1);
    fixture::MakeFile(folder + "\\b.jpg", 5);
    // A count above the lines present reads to the end; comments before the count and after the last
    // entry belong to no picture.
    WriteInfo({Header, "/before the count", "3", "/reviewed", "/twice", "b.jpg,0,1,", "a.jpg,270,0,x", "/trailing"});
    ImageCatalogue catalogue;
    ASSERT_EQ(LoadInfoFile(catalogue, folder, 1), 0);
    ASSERT_EQ(catalogue.count, 2);
    EXPECT_EQ(Name(catalogue, 0), "a.jpg");
    EXPECT_EQ(Name(catalogue, 1), "b.jpg");
    EXPECT_EQ(catalogue.entries[1].comments.items, (std::vector<std::string>{"/reviewed", "/twice"}));
    EXPECT_EQ(catalogue.entries[0].comments.count(), 0);

    SaveInfoFile(catalogue);
    EXPECT_EQ(fixture::ReadBytes(infoPath),
              fixture::JoinLines({Header, "2", "a.jpg,270,0,x", "/reviewed", "/twice", "b.jpg,0,1,"}));
}

TEST_F(InfoFile, RejectedLinesDropTheirCommentsAndNeverLeaveTheFolder) {
    fixture::MakeFile(folder + "\\a.jpg", 1);
    fixture::MakeFile(folder + "\\表.jpg", 2);
    fixture::MakeFolder(folder + "\\sub");
    fixture::MakeFile(folder + "\\sub\\inner.jpg", 3);
    // Files that exist, but outside the folder or under another name than a plain one.
    const std::string outside = fixture::TempFolder() + "info_file_outside.jpg";
    fixture::MakeFile(outside, 4);
    WriteInfo({Header,
               "9",
               "/too few fields",
               "x.jpg,0,1",
               "/missing",
               "gone.jpg,0,1,",
               "/parent",
               "..\\info_file_outside.jpg,0,1,",
               "/absolute",
               outside + ",0,1,",
               "/nested",
               "sub\\inner.jpg,0,1,",
               "/slash",
               "sub/inner.jpg,0,1,",
               "/dots",
               "..,0,1,",
               "/device",
               "NUL,0,1,",
               "com1.jpg,0,1,",
               "/no comma",
               "a.jpg",
               "/kept",
               "a.jpg,0,1,",
               "表.jpg,90,0,"});

    ImageCatalogue catalogue;
    ASSERT_EQ(LoadInfoFile(catalogue, folder, 1), 0);
    ASSERT_EQ(catalogue.count, 2);
    EXPECT_EQ(Name(catalogue, 0), "a.jpg");
    EXPECT_EQ(catalogue.entries[0].comments.items, std::vector<std::string>{"/kept"});
    EXPECT_EQ(catalogue.entries[0].selected, 1);
    // The second byte of "表" is the separator's byte, and the name is still a plain one.
    EXPECT_EQ(Name(catalogue, 1), "表.jpg");
    EXPECT_EQ(catalogue.entries[1].rotation, 90);
    fixture::RemoveTree(outside);
}

TEST_F(InfoFile, ADeletedPictureIsDroppedAndNoLongerListed) {
    ImageCatalogue catalogue;
    Pictures(catalogue, {"a.jpg", "b.jpg", "c.jpg"});
    SaveInfoFile(catalogue);
    fixture::RemoveTree(folder + "\\b.jpg");

    ImageCatalogue next;
    LoadFolder(next, folder, 1);
    ASSERT_EQ(next.count, 2);
    SaveInfoFile(next);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,0,0,", "c.jpg,0,0,"}));
}

TEST_F(InfoFile, ResultTellsHowTheFolderWasLoaded) {
    fixture::MakeFile(folder + "\\a.jpg", 2);
    fixture::MakeFile(folder + "\\b.jpg", 1);
    // Pictures the file does not list (or lists after its count) join unselected, so b.jpg's
    // selection tells whether its line was read.
    const struct {
        const char* name;
        std::string contents;
        int result;
        int count;
        int bSelected;
    } cases[] = {
        {"listed", fixture::JoinLines({Header, "1", "a.jpg,0,1,"}), 0, 2, 0},
        {"line_feeds_only", std::string(Header) + "\n2\na.jpg,0,1,\nb.jpg,0,1,\n", 0, 2, 1},
        {"lines_after_the_count_not_read", fixture::JoinLines({Header, "1", "a.jpg,0,1,", "b.jpg,0,1,"}), 0, 2, 0},
        {"absurd_count", fixture::JoinLines({Header, "2147483647", "a.jpg,0,1,", "b.jpg,0,1,"}), 0, 2, 1},
        {"count_with_text", fixture::JoinLines({Header, " 2 pictures", "a.jpg,0,1,", "b.jpg,0,1,"}), 0, 2, 1},
        {"count_zero", fixture::JoinLines({Header, "0", "a.jpg,0,1,"}), -1, 0, 0},
        {"count_negative", fixture::JoinLines({Header, "-1", "a.jpg,0,1,"}), -1, 0, 0},
        {"count_not_a_number", fixture::JoinLines({Header, "many", "a.jpg,0,1,"}), -1, 0, 0},
        {"header_only", fixture::JoinLines({Header}), -1, 0, 0},
        {"empty", "", -1, 0, 0},
        {"every_line_fails", fixture::JoinLines({Header, "2", "gone.jpg,0,1,", "a.jpg,0,1"}), -1, 0, 0},
    };
    for (const auto& c : cases) {
        fixture::WriteBytes(infoPath, c.contents);
        ImageCatalogue catalogue;
        EXPECT_EQ(LoadInfoFile(catalogue, folder, 1), c.result) << c.name;
        EXPECT_EQ(catalogue.count, c.count) << c.name;
        EXPECT_TRUE(catalogue.CurrentEntry().path.empty() == (c.count == 0)) << c.name;
        if (c.count == 2) {
            EXPECT_EQ(Name(catalogue, 0), "b.jpg") << c.name;
            EXPECT_EQ(catalogue.entries[0].selected, c.bSelected) << c.name;
            EXPECT_EQ(catalogue.entries[1].selected, 1) << c.name;
        }

        // Without a usable file the folder is scanned instead: both pictures, the older first.
        ImageCatalogue loader;
        LoadFolder(loader, folder, 1);
        ASSERT_EQ(loader.count, c.result == 0 ? c.count : 2) << c.name;
        if (c.result != 0) {
            EXPECT_EQ(Name(loader, 0), "b.jpg") << c.name;
            EXPECT_EQ(loader.entries[0].selected, 0) << c.name;
        }
    }

    fixture::RemoveTree(infoPath);
    ImageCatalogue untouched;
    Pictures(untouched, {"a.jpg"});
    EXPECT_EQ(LoadInfoFile(untouched, folder, 1), -999);
    EXPECT_EQ(untouched.count, 1);
}

TEST_F(InfoFile, NotesKeep31BytesCommasIncluded) {
    const std::string note31 = "a,b,,c, d,e,f,g,h,i,j,k,l,m,n,o";
    ASSERT_EQ(note31.size(), 31u);
    {
        ImageCatalogue catalogue;
        Pictures(catalogue, {"a.jpg"});
        catalogue.entries[0].SetNote(note31);
        SaveInfoFile(catalogue);
    }
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "1", "a.jpg,0,0," + note31}));
    ImageCatalogue reader;
    ASSERT_EQ(LoadInfoFile(reader, folder, 1), 0);
    EXPECT_EQ(reader.entries[0].note, note31);

    // A longer note in a file edited by hand is cut to 31 bytes.
    WriteInfo({Header, "1", "a.jpg,0,0," + note31 + "overflow"});
    ImageCatalogue edited;
    ASSERT_EQ(LoadInfoFile(edited, folder, 1), 0);
    EXPECT_EQ(edited.entries[0].note, note31);
}

TEST_F(InfoFile, APictureNamedWithACommaIsWrittenAndComesBackUnmarked) {
    ImageCatalogue catalogue;
    Pictures(catalogue, {"a,b.jpg", "c.jpg"});
    catalogue.entries[0].selected = 1;
    catalogue.entries[1].selected = 1;
    SaveInfoFile(catalogue);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a,b.jpg,0,1,", "c.jpg,0,1,"}));
    // Its line is cut at the comma and names no file; the picture still sits in the folder, so it joins
    // as a fresh entry.
    ImageCatalogue reader;
    ASSERT_EQ(LoadInfoFile(reader, folder, 1), 0);
    ASSERT_EQ(reader.count, 2);
    EXPECT_EQ(Name(reader, 0), "a,b.jpg");
    EXPECT_EQ(reader.entries[0].selected, 0);
    EXPECT_EQ(Name(reader, 1), "c.jpg");
    EXPECT_EQ(reader.entries[1].selected, 1);
}

TEST_F(InfoFile, PicturesTheFileDoesNotListJoinOnceEachWhateverTheLetterCase) {
    fixture::MakeFile(folder + "\\IMG_0001.JPG", 3);
    fixture::MakeFile(folder + "\\Ｐｈｏｔｏ.jpg", 1);
    fixture::MakeFile(folder + "\\new.jpg", 2);
    fixture::MakeFile(folder + "\\notes.txt", 0);
    fixture::MakeFolder(folder + "\\sub.jpg");
    // Listed in other letter cases, full-width ones included, as the file system matches names.
    WriteInfo({Header, "2", "img_0001.jpg,90,1,", "ｐｈｏｔｏ.JPG,0,1,memo"});
    ImageCatalogue catalogue;
    ASSERT_EQ(LoadInfoFile(catalogue, folder, 1), 0);
    ASSERT_EQ(catalogue.count, 3);
    EXPECT_EQ(Name(catalogue, 0), "ｐｈｏｔｏ.JPG");
    EXPECT_EQ(catalogue.entries[0].note, "memo");
    EXPECT_EQ(Name(catalogue, 1), "new.jpg");
    EXPECT_EQ(catalogue.entries[1].selected, 0);
    EXPECT_EQ(catalogue.entries[1].rotation, 0);
    EXPECT_EQ(catalogue.entries[1].note, "");
    EXPECT_EQ(Name(catalogue, 2), "img_0001.jpg");
    EXPECT_EQ(catalogue.entries[2].rotation, 90);
}

TEST_F(InfoFile, NothingIsWrittenForAnEmptyCatalogueOrOnACameraCard) {
    ImageCatalogue empty;
    EXPECT_EQ(SaveInfoFile(empty), 0);

    fixture::RemoveTree("M:\\pictures");
    fixture::MakeFolder("M:\\pictures");
    fixture::MakeFile("M:\\pictures\\a.jpg", 0);
    ImageCatalogue card;
    LoadFolder(card, "M:\\pictures", 1);
    ASSERT_EQ(card.count, 1);
    card.entries[0].selected = 1;
    EXPECT_EQ(SaveInfoFile(card), 0);
    EXPECT_FALSE(fixture::Exists("M:\\pictures\\_imageloader.txt"));
    EXPECT_FALSE(fixture::Exists(platform::NewFileBeside("M:\\pictures\\_imageloader.txt", platform::RunTag())));
    fixture::RemoveTree("M:\\pictures");
}

TEST_F(InfoFile, GoesIntoAJapaneseFolderWhoseNameEndsInTheSeparatorByte) {
    const std::string japanese = fixture::FreshFolder("画像フォルダ表");
    fixture::MakeFile(japanese + "\\写真.jpg", 0);
    ImageCatalogue catalogue;
    LoadFolder(catalogue, japanese, 1);
    ASSERT_EQ(catalogue.count, 1);
    EXPECT_EQ(catalogue.entries[0].path, japanese + "\\写真.jpg");
    catalogue.entries[0].selected = 1;
    SaveInfoFile(catalogue);
    EXPECT_EQ(fixture::ReadBytes(japanese + "\\_imageloader.txt"), fixture::JoinLines({Header, "1", "写真.jpg,0,1,"}));

    ImageCatalogue reader;
    LoadFolder(reader, japanese, 1);
    ASSERT_EQ(reader.count, 1);
    EXPECT_EQ(reader.entries[0].selected, 1);
    fixture::RemoveTree(japanese);
}

TEST_F(InfoFile, AFailedRewriteLeavesTheOldFileAsItWas) {
    const std::string old = fixture::JoinLines({Header, "1", "a.jpg,90,1,old"});
    ImageCatalogue catalogue;
    Pictures(catalogue, {"a.jpg", "b.jpg"});

    // The new text cannot even be started.
    WriteInfo({Header, "1", "a.jpg,90,1,old"});
    fixture::MakeFolder(platform::NewFileBeside(infoPath, platform::RunTag()));
    SaveInfoFile(catalogue);
    EXPECT_EQ(fixture::ReadBytes(infoPath), old);
    fixture::RemoveTree(platform::NewFileBeside(infoPath, platform::RunTag()));

    // The new text is complete but cannot take the old one's place while another program holds it.
    HANDLE held = CreateFileW(platform::Widen(infoPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SaveInfoFile(catalogue);
    CloseHandle(held);
    EXPECT_EQ(fixture::ReadBytes(infoPath), old);
    EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(infoPath, platform::RunTag())));

    SaveInfoFile(catalogue);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "2", "a.jpg,0,0,", "b.jpg,0,0,"}));
}

TEST_F(InfoFile, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
    WriteInfo({Header, "1", "a.jpg,90,1,old"});
    const std::string old = fixture::ReadBytes(infoPath);
    fixture::MakeFile(folder + "\\other.txt", 0);
    const int readOnly = _wopen(platform::Widen(folder + "\\other.txt").c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(readOnly, 0);
    // Part of the new text reaches the disk, then the system refuses the rest, as a full disk or a
    // pulled drive does: the stream's descriptor is swapped for one that cannot be written.
    const bool written = WriteInfoFile(infoPath, 2, [readOnly](std::FILE* file) {
        std::fputs("a.jpg,0,0,\r\n", file);
        std::fflush(file);
        _dup2(readOnly, _fileno(file));
        std::fputs("b.jpg,0,0,\r\n", file);
    });
    _close(readOnly);
    EXPECT_FALSE(written);
    EXPECT_EQ(fixture::ReadBytes(infoPath), old);
    EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(infoPath, platform::RunTag())));
}

TEST_F(InfoFile, AHandEditedFileKeepsItsLinesThroughLoadingAndSaving) {
    ImageCatalogue first;
    Pictures(first, {"a.jpg", "b.jpg", "c.jpg"});
    first.entries[1].selected = 1;
    first.entries[2].rotation = -90;
    SaveInfoFile(first);
    EXPECT_EQ(fixture::ReadBytes(infoPath),
              fixture::JoinLines({Header, "3", "a.jpg,0,0,", "b.jpg,0,1,", "c.jpg,-90,0,"}));

    // Edited by hand: a comment for b.jpg and a note with commas for c.jpg, in an editor that writes
    // bare line feeds.
    const std::string edited = std::string(Header) + "\n3\na.jpg,0,0,\n// checked, keep\nb.jpg,0,1,\n"
                                                     "c.jpg,-90,0,left eye, closed\n";
    fixture::WriteBytes(infoPath, edited);

    ImageCatalogue second;
    LoadFolder(second, folder, 1);
    ASSERT_EQ(second.count, 3);
    SaveInfoFile(second);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "3", "a.jpg,0,0,", "// checked, keep",
                                                                "b.jpg,0,1,", "c.jpg,-90,0,left eye, closed"}));
}

class DateInfoFile : public InfoFile {};

TEST_F(DateInfoFile, ReadsFormerEntriesByNameWithoutLookingForTheFiles) {
    WriteInfo({Header, "2", "missing.jpg,0,1,", "..\\escape.jpg,0,1,"});
    const std::vector<ImageEntry> former = ReadInfoFile(infoPath, nullptr);
    ASSERT_EQ(former.size(), 1u);
    EXPECT_EQ(former[0].path, "missing.jpg");
    EXPECT_EQ(former[0].selected, 1);
    EXPECT_TRUE(ReadInfoFile(folder + "\\none.txt", nullptr).empty());
}

} // namespace
