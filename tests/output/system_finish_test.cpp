/*
 * Carries out whole finishes on real files in two temporary folders, a source and a destination,
 * and checks the resulting names and bytes. A test fills the catalogue through Pictures, gives
 * some entries points through Mark, and calls Export, which plans, finishes the planned pictures
 * one by one and applies the outcomes to the catalogue. The summary that comes back is compared
 * with the folders. The later tests put obstacles in the way, such as older files, open handles or
 * a folder at a needed name, and check that earlier files survive.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "catalogue/image_catalogue.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "platform/file_operations.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

// The point file expected for an entry set by Mark: the two pairs of coordinates with 15 decimals,
// then the distance, each line ended by CR LF. It has to be changed together with Mark.
const char* const MarkedText = "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
                               "0.150000000000000\r\n0.100000000000000\r\n62.5\r\n";

// Lists plain files only, so a folder left behind would not show up here. The result is a set, so
// the order in which the system finds the files does not matter. It is empty when the search finds
// nothing.
std::set<std::string> FileNames(const std::string& folder) {
    std::set<std::string> names;
    platform::FindFile find;
    for (bool found = find.First(folder + "\\*"); found; found = find.Next()) {
        if (!find.IsDirectory())
            names.insert(find.Name());
    }
    return names;
}

// The work of a finish on the system's files, as the main window runs it, without the window.
FinishSummary Export(ImageCatalogue& catalogue, const std::string& destination, FinishMode mode,
                     const std::string& pdSetting) {
    platform::SystemFileOperations files;
    const FinishPlan plan = PlanMarkedPictures(catalogue, mode, destination, pdSetting, platform::RunTag());
    PictureFinisher finisher(files, plan);
    std::vector<PictureOutcome> outcomes;
    // The outcomes are gathered in plan order, so outcomes[i] belongs to plan.pictures[i] when
    // both are handed to ApplyFinishOutcomes.
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        outcomes.push_back(finisher.Finish(static_cast<int>(i)));
    return ApplyFinishOutcomes(catalogue, files, plan, outcomes);
}

// Keeps the order of the summary and drops all but the reason, so a test can compare with a short
// list; an empty list means that no picture was left undone.
std::vector<NotDone> Reasons(const FinishSummary& summary) {
    std::vector<NotDone> reasons;
    for (const NotDonePicture& picture : summary.notDone)
        reasons.push_back(picture.reason);
    return reasons;
}

// Gives the entry the values that MarkedText spells out. The distance of 62.5 differs from the
// setting of 50.0 that most tests pass, so a point file showing the setting instead would be
// noticed.
void Mark(ImageEntry& entry) {
    entry.pupil1[0] = -0.15;
    entry.pupil1[1] = 0.1;
    entry.pupil2[0] = 0.15;
    entry.pupil2[1] = 0.1;
    entry.pd = 62.5;
}

class SystemFinish : public ::testing::Test {
protected:
    void SetUp() override {
        source = fixture::FreshFolder("point_file_source");
        destination = fixture::FreshFolder("point_file_destination");
    }
    void TearDown() override {
        fixture::RemoveTree(source);
        fixture::RemoveTree(destination);
    }

    // Pictures in the source folder, each holding its own name as its bytes, all selected.
    void Pictures(const std::vector<std::string>& names) {
        std::vector<ImageEntry> entries(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            fixture::MakeFile(source + "\\" + names[i], static_cast<int>(i), names[i]);
            entries[i].path = source + "\\" + names[i];
            entries[i].selected = 1;
        }
        catalogue.Fill(std::move(entries));
    }
    // The reference points into the catalogue's entries, so fetch it again after Pictures has
    // refilled them.
    ImageEntry& Entry(int index) { return catalogue.entries[static_cast<size_t>(index)]; }

    std::string source;
    std::string destination;
    ImageCatalogue catalogue;
};

TEST_F(SystemFinish, CopiesOnlyTheMarkedOneOfThreeSelectedPicturesWithItsPointFile) {
    Pictures({"a.jpg", "b.jpg", "c.jpg"});
    Mark(Entry(1));
    // The unmarked a.jpg and c.jpg are passed over without counting as not done, so the summary
    // still says that all is done.
    EXPECT_TRUE(Export(catalogue, destination, FinishMode::Add, "50.0").AllDone());
    EXPECT_EQ(FileNames(destination), (std::set<std::string>{"b.jpg", "b.jpg.pos"}));
    EXPECT_EQ(fixture::ReadBytes(destination + "\\b.jpg"), "b.jpg");
    EXPECT_EQ(fixture::ReadBytes(destination + "\\b.jpg.pos"), MarkedText);
    EXPECT_EQ(FileNames(source), (std::set<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    // The copy keeps its source's last-write time, as a copy by the system does.
    std::uint64_t size = 0;
    std::uint64_t sourceTime = 0;
    std::uint64_t copyTime = 0;
    ASSERT_TRUE(platform::ReadFileStamp(source + "\\b.jpg", size, sourceTime));
    ASSERT_TRUE(platform::ReadFileStamp(destination + "\\b.jpg", size, copyTime));
    EXPECT_EQ(copyTime, sourceTime);
}

TEST_F(SystemFinish, WithoutCopyingWritesThePointFileBesideTheSourceOnly) {
    Pictures({"a.jpg", "b.jpg", "c.jpg"});
    Mark(Entry(1));
    EXPECT_TRUE(Export(catalogue, destination, FinishMode::NoCopy, "50.0").AllDone());
    // The destination is still passed to Export, but in this mode nothing may be written there.
    EXPECT_TRUE(FileNames(destination).empty());
    EXPECT_EQ(FileNames(source), (std::set<std::string>{"a.jpg", "b.jpg", "b.jpg.pos", "c.jpg"}));
    EXPECT_EQ(fixture::ReadBytes(source + "\\b.jpg.pos"), MarkedText);
}

TEST_F(SystemFinish, VisitsSelectedPicturesOnlyAndKeepsTheCurrentOne) {
    struct SelectionCase {
        const char* name;
        int selected[4];
        int marked[4];
        std::set<std::string> copied;
    };
    // The two arrays stand for a.jpg to d.jpg in order, and a picture is copied only where both
    // hold 1. In the third row a, b and c are selected and a and d are marked, which leaves a.jpg
    // alone.
    const SelectionCase cases[] = {
        {"marked but not selected", {0, 1, 0, 0}, {1, 0, 1, 1}, {}},
        {"all marked, two selected", {1, 0, 0, 1}, {1, 1, 1, 1}, {"a.jpg", "a.jpg.pos", "d.jpg", "d.jpg.pos"}},
        {"last selected is unmarked", {1, 1, 1, 0}, {1, 0, 0, 1}, {"a.jpg", "a.jpg.pos"}},
        {"nothing selected", {0, 0, 0, 0}, {1, 1, 1, 1}, {}},
    };
    for (const SelectionCase& c : cases) {
        // Copies from the row before would otherwise be counted in this row's listing.
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        // The current picture is selected in the first and third rows and not in the others; it
        // must stay current in both situations.
        catalogue.current = 1;
        for (int i = 0; i < 4; ++i) {
            Entry(i).selected = c.selected[i];
            if (c.marked[i])
                Mark(Entry(i));
        }
        EXPECT_TRUE(Export(catalogue, destination, FinishMode::Add, "50.0").AllDone()) << c.name;
        EXPECT_EQ(FileNames(destination), c.copied) << c.name;
        EXPECT_EQ(catalogue.current, 1) << c.name;
    }
}

TEST_F(SystemFinish, WritesTheSettingTextWhenNoDistanceWasTyped) {
    Pictures({"a.jpg"});
    Mark(Entry(0));
    // A distance of 0 stands for none typed. The setting then goes into the last line as the text
    // it is, 63 and not 63.0.
    Entry(0).pd = 0.0;
    Export(catalogue, destination, FinishMode::Add, "63");
    EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"),
              "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
              "0.150000000000000\r\n0.100000000000000\r\n63\r\n");
}

// An earlier, different picture of the name is kept and the new one is filed under a free name, in
// replace mode as well: what the backup left in the destination is written over by nothing.
TEST_F(SystemFinish, EarlierFilesOfTheSameNamesAreKeptInEitherMode) {
    const std::string olderPointFile = "older point file, longer than the new one will be......";
    for (const FinishMode mode : {FinishMode::Add, FinishMode::Replace}) {
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg"});
        Mark(Entry(0));
        // These bytes differ from the new picture's, which are its name, a.jpg. That makes it a
        // clash of names; with equal bytes the picture would count as already in place, as in the
        // test of the held point file.
        fixture::WriteBytes(destination + "\\a.jpg", "older picture");
        fixture::WriteBytes(destination + "\\a.jpg.pos", olderPointFile);
        const FinishSummary summary = Export(catalogue, destination, mode, "50.0");
        EXPECT_TRUE(summary.AllDone());
        // Picture and point file take the new name together but count as one renamed picture:
        // a_2.jpg brings a_2.jpg.pos with it.
        ASSERT_EQ(summary.renamed.size(), 1u);
        EXPECT_EQ(summary.renamed[0].filedName, "a_2.jpg");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg"), "older picture");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"), olderPointFile);
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a_2.jpg"), "a.jpg");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a_2.jpg.pos"), MarkedText);
        EXPECT_EQ(FileNames(destination), (std::set<std::string>{"a.jpg", "a.jpg.pos", "a_2.jpg", "a_2.jpg.pos"}));
    }
}

// A picture and its point file are one pair in the destination. With the very picture in place, only
// its point file is renewed; when another program holds the earlier point file open (a viewer, a
// scanner; sharing reading and writing but not its removal), it cannot be, and the earlier pair stays
// as it was, nothing is left beside it, and the picture is reported as held by another program.
TEST_F(SystemFinish, AHeldPointFileLeavesTheEarlierPairAsItWas) {
    const struct {
        const char* name;
        const char* held;
        bool renewed;
    } cases[] = {
        {"nothing held", nullptr, true},
        {"point file held", "a.jpg.pos", false},
        // Read back to be found the same, which sharing allows.
        {"picture held", "a.jpg", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg"});
        Mark(Entry(0));
        // The same bytes as the source, so no second copy a_2.jpg may appear, and only the older
        // point file is there to be renewed.
        fixture::WriteBytes(destination + "\\a.jpg", "a.jpg");
        fixture::WriteBytes(destination + "\\a.jpg.pos", "older point file");
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.held) {
            // Without FILE_SHARE_DELETE, Windows refuses to delete, rename or replace the file for
            // as long as this handle is open.
            held = CreateFileW(platform::Widen(destination + "\\" + c.held).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        const FinishSummary summary = Export(catalogue, destination, FinishMode::Add, "50.0");
        // Closed before the checks and the next round, whose RemoveTree could not delete a file
        // that is still held.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(Reasons(summary), c.renewed ? std::vector<NotDone>{} : std::vector<NotDone>{NotDone::InUse});
        EXPECT_EQ(FileNames(destination), (std::set<std::string>{"a.jpg", "a.jpg.pos"}));
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg"), "a.jpg");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"), c.renewed ? MarkedText : "older point file");
    }
}

// Beside the picture, as no-copy mode writes it.
TEST_F(SystemFinish, APointFileIsWrittenWholeOrNotAtAll) {
    Pictures({"a.jpg"});
    Mark(Entry(0));
    const std::string target = source + "\\a.jpg.pos";
    const std::string old = "Standard Point Information File\r\n0.1\r\n0.1\r\n0.2\r\n0.1\r\n50.0\r\n";

    // The new file cannot be started.
    fixture::WriteBytes(target, old);
    // A folder standing at the name meant for the new file keeps a file from being created there.
    // This relies on RunTag giving the same text here as inside Export.
    fixture::MakeFolder(platform::NewFileBeside(target, platform::RunTag()));
    EXPECT_EQ(Reasons(Export(catalogue, destination, FinishMode::NoCopy, "50.0")),
              std::vector<NotDone>{NotDone::WriteProtected});
    EXPECT_EQ(fixture::ReadBytes(target), old);
    fixture::RemoveTree(platform::NewFileBeside(target, platform::RunTag()));

    // The new file is complete but another program holds the old one.
    HANDLE held = CreateFileW(platform::Widen(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Reasons(Export(catalogue, destination, FinishMode::NoCopy, "50.0")),
              std::vector<NotDone>{NotDone::InUse});
    CloseHandle(held);
    EXPECT_EQ(fixture::ReadBytes(target), old);
    // The new file must be cleared away again when it cannot take the place of the old one.
    EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(target, platform::RunTag())));

    // With both obstacles gone the same call succeeds. The catalogue was not refilled in between,
    // so this also needs the two failed runs to have left the picture selected and marked.
    EXPECT_TRUE(Export(catalogue, destination, FinishMode::NoCopy, "50.0").AllDone());
    EXPECT_EQ(fixture::ReadBytes(target), MarkedText);
    EXPECT_EQ(FileNames(source), (std::set<std::string>{"a.jpg", "a.jpg.pos"}));
}

} // namespace
