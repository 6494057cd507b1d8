#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "catalogue/update_lock.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "output_fixture.h"
#include "platform/file_operations.h"
#include "platform/file_system.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/station_process.h"

namespace {

using fixture::CameraPicture;
using fixture::FolderListing;
using fixture::JoinLines;
using fixture::ReadBytes;

const std::string Header = "// image loader information file";

std::string LastComponentOf(const std::string& path) { return path.substr(path.rfind('\\') + 1); }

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
    // Files the catalogue's selected pictures into libraryFolder on the system's files, as the main
    // window does once the user agreed; the reasons of the pictures not done, in order.
    static std::vector<NotDone> Copy(ImageCatalogue& catalogue, const std::string& libraryFolder) {
        platform::SystemFileOperations files;
        const FinishPlan plan = PlanLibraryFiling(catalogue, libraryFolder, platform::RunTag());
        PictureFinisher finisher(files, plan);
        std::vector<PictureOutcome> outcomes;
        for (size_t i = 0; i < plan.pictures.size(); ++i)
            outcomes.push_back(finisher.Finish(static_cast<int>(i)));
        std::vector<NotDone> reasons;
        for (const NotDonePicture& picture : ApplyFinishOutcomes(catalogue, files, plan, outcomes).notDone)
            reasons.push_back(picture.reason);
        return reasons;
    }
    std::vector<NotDone> Copy(ImageCatalogue& catalogue) const { return Copy(catalogue, library); }

    std::string root;
    std::string library;
    std::string card;
};

// Another station dies (a power cut, a crash) while it holds the lock of a date folder's list: the
// system lets the lock go with it, and this station's update of the list goes ahead at once, without
// waiting, keeping what the list held and listing the new picture once.
TEST_F(DateFolders, AListWhoseUpdaterDiedHoldingItsLockIsUpdatedAtOnce) {
    const std::string info = library + "\\20130613\\_imageloader.txt";
    fixture::MakeFolder(library + "\\20130613");
    fixture::WriteBytes(info, JoinLines({Header, "1", "EARLIER.JPG,0,1,kept"}));
    platform::SystemFileOperations files;
    {
        StationProcess other("lock", info);
        ASSERT_TRUE(other.Holding());
        std::unique_ptr<platform::HeldLock> lock;
        EXPECT_EQ(files.TakeLock(UpdateLockPath(info), lock), platform::file_error::SharingViolation);
        other.Kill();
    }
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    const FinishPlan plan = PlanLibraryFiling(catalogue, library, platform::RunTag());
    std::vector<PictureOutcome> outcomes = {PictureFinisher(files, plan).Finish(0)};
    std::vector<DateFolderListing> listings = GatherDateFolderListings(catalogue, plan, outcomes);
    int waits = 0;
    WriteDateFolderListings(files, plan.runTag, listings, [&waits] { ++waits; });
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(SummarizeFinish(plan, outcomes, listings).AllDone());
    EXPECT_EQ(ReadBytes(info), JoinLines({Header, "2", "EARLIER.JPG,0,1,kept", "a.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"), (std::vector<std::string>{"_imageloader.txt", "a.jpg"}));
}

// A station killed while it filed a picture leaves the picture half written beside its place. The
// next filing into that folder removes it, and keeps what a live station is writing there (another
// process, whose number means nothing to this one), and any other file whose name only looks alike.
TEST_F(DateFolders, FilingRemovesWhatDeadRunsLeftBesideThePicturesAndKeepsALiveRunsFiles) {
    const std::string dateFolder = library + "\\20130613";
    fixture::MakeFolder(dateFolder);
    const std::string dead = platform::NewFileBeside(dateFolder + "\\IMG_0004.JPG", "1f4-1d9a0b2c3d4e5f60");
    const std::string live = platform::NewFileBeside(dateFolder + "\\IMG_0005.JPG", "2a8-1d9a0b2c3d4e5f61");
    const std::string alike = dateFolder + "\\notes.new";
    fixture::WriteBytes(alike, "the user's own file");
    {
        StationProcess killed("write", dead);
        ASSERT_TRUE(killed.Holding());
        killed.Kill();
    }
    ASSERT_TRUE(fixture::Exists(dead));
    StationProcess writing("write", live);
    ASSERT_TRUE(writing.Holding());
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    EXPECT_EQ(Copy(catalogue), std::vector<NotDone>{});
    EXPECT_EQ(FolderListing(dateFolder),
              (std::vector<std::string>{LastComponentOf(live), "_imageloader.txt", "a.jpg", "notes.new"}));
    writing.LetGo();
}

TEST_F(DateFolders, APictureGoesIntoTheFolderOfItsShootingDateOrIsReportedWithWhyNot) {
    const std::string file = root + "\\plain.txt";
    fixture::WriteBytes(file, "x");
    fixture::WriteBytes(library + "\\20200101", "a file where the folder should be");
    const struct {
        const char* what;
        std::string picture;
        std::string library;
        NotDone reason;
        std::string copy;
    } cases[] = {
        {"a camera picture", Picture("a.jpg", "2013:06:13 09:05:00"), library, NotDone::Done,
         library + "\\20130613\\a.jpg"},
        {"a library ending in a separator", Picture("b.jpg", "2013:06:14 09:05:00"), library + "\\", NotDone::Done,
         library + "\\20130614\\b.jpg"},
        {"an existing date folder", Picture("c.jpg", "2013:06:13 10:00:00"), library, NotDone::Done,
         library + "\\20130613\\c.jpg"},
        {"no library", Picture("d.jpg", "2013:06:13 09:05:00"), root + "\\none", NotDone::FolderMissing, ""},
        {"a library that is a file", Picture("e.jpg", "2013:06:13 09:05:00"), file, NotDone::FolderMissing, ""},
        {"no Exif data", file, library, NotDone::NoShootingDate, ""},
        {"no JPEG thumbnail", Picture("f.jpg", "2013:06:13 09:05:00", false), library, NotDone::NoShootingDate, ""},
        {"a date with a separator", Picture("j.jpg", "2013/06/..\\..\\x"), library, NotDone::NoShootingDate, ""},
        {"a file in the date folder's place", Picture("k.jpg", "2020:01:01 00:00:00"), library,
         NotDone::DateFolderBlocked, ""},
        {"a picture gone from the card", card + "\\gone.jpg", library, NotDone::SourceUnreadable, ""},
    };
    for (const auto& c : cases) {
        ImageCatalogue catalogue;
        fixture::FillCatalogue(catalogue, {c.picture}, {0});
        const std::vector<NotDone> expected =
            c.reason == NotDone::Done ? std::vector<NotDone>{} : std::vector<NotDone>{c.reason};
        EXPECT_EQ(Copy(catalogue, c.library), expected) << c.what;
        if (!c.copy.empty()) {
            EXPECT_EQ(ReadBytes(c.copy), ReadBytes(c.picture)) << c.what;
        }
    }
    // Nothing was made but the two date folders, and nothing beside the library.
    EXPECT_EQ(FolderListing(library), (std::vector<std::string>{"20130613/", "20130614/", "20200101"}));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/", "library/", "plain.txt"}));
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
    catalogue.current = 1;
    EXPECT_EQ(Copy(catalogue), (std::vector<NotDone>{NotDone::NoShootingDate, NotDone::NoShootingDate}));

    EXPECT_EQ(FolderListing(library), (std::vector<std::string>{"20130613/", "20130614/"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"), (std::vector<std::string>{"_imageloader.txt", "a.jpg", "c.jpg"}));
    EXPECT_EQ(FolderListing(library + "\\20130614"), (std::vector<std::string>{"_imageloader.txt", "b.jpg"}));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\a.jpg"), ReadBytes(card + "\\a.jpg"));
    EXPECT_EQ(ReadBytes(library + "\\20130613\\_imageloader.txt"),
              JoinLines({Header, "2", "a.jpg,0,1,", "c.jpg,90,1,memo"}));
    EXPECT_EQ(ReadBytes(library + "\\20130614\\_imageloader.txt"), JoinLines({Header, "1", "b.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/", "library/"}));
    EXPECT_EQ(catalogue.current, 1);
}

TEST_F(DateFolders, ASecondRunExtendsTheFoldersAndListsEachPictureOnce) {
    ImageCatalogue first;
    fixture::FillCatalogue(first, {Picture("a.jpg", "2013:06:13 09:05:00"), Picture("b.jpg", "2013:06:13 10:00:00")},
                           {0, 1});
    EXPECT_TRUE(Copy(first).empty());
    fixture::WriteBytes(library + "\\20130613\\_imageloader.txt",
                        JoinLines({Header, "3", "old.jpg,0,0,", "/about a", "a.jpg,0,1,", "b.jpg,0,1,"}));

    ImageCatalogue second;
    fixture::FillCatalogue(second,
                           {Picture("a.jpg", "2013:06:13 09:05:00"), Picture("c.jpg", "2013:06:13 11:00:00"),
                            Picture("d.jpg", "2013:06:13 12:00:00")},
                           {0, 1, 2});
    second.entries[0].rotation = 180;
    EXPECT_TRUE(Copy(second).empty());
    EXPECT_EQ(
        ReadBytes(library + "\\20130613\\_imageloader.txt"),
        JoinLines({Header, "5", "old.jpg,0,0,", "/about a", "a.jpg,180,1,", "b.jpg,0,1,", "c.jpg,0,1,", "d.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(library + "\\20130613"),
              (std::vector<std::string>{"_imageloader.txt", "a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
}

// A second camera's picture of the same name and day does not replace the first camera's: it goes in
// under a free name and is listed under it.
TEST_F(DateFolders, ADifferentPictureOfTheSameNameIsFiledUnderAFreeName) {
    const std::string day = library + "\\20130613";
    fixture::MakeFolder(day);
    fixture::WriteBytes(day + "\\a.jpg", "the first camera's a.jpg");
    fixture::WriteBytes(day + "\\_imageloader.txt", JoinLines({Header, "1", "a.jpg,0,1,first"}));
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    EXPECT_TRUE(Copy(catalogue).empty());
    EXPECT_EQ(ReadBytes(day + "\\a.jpg"), "the first camera's a.jpg");
    EXPECT_EQ(ReadBytes(day + "\\a_2.jpg"), ReadBytes(card + "\\a.jpg"));
    EXPECT_EQ(ReadBytes(day + "\\_imageloader.txt"), JoinLines({Header, "2", "a.jpg,0,1,first", "a_2.jpg,0,1,"}));
    EXPECT_EQ(FolderListing(day), (std::vector<std::string>{"_imageloader.txt", "a.jpg", "a_2.jpg"}));
}

TEST_F(DateFolders, AMissingLibraryGetsNothing) {
    ImageCatalogue catalogue;
    fixture::FillCatalogue(catalogue, {Picture("a.jpg", "2013:06:13 09:05:00")}, {0});
    fixture::RemoveTree(library);
    EXPECT_EQ(Copy(catalogue), std::vector<NotDone>{NotDone::FolderMissing});
    EXPECT_FALSE(fixture::Exists(library));
    EXPECT_EQ(FolderListing(root), (std::vector<std::string>{"card/"}));
}

} // namespace
