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

const char* const MarkedText = "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
                               "0.150000000000000\r\n0.100000000000000\r\n62.5\r\n";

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
    const FinishPlan plan = PlanMarkedPictures(catalogue, mode, destination, pdSetting);
    PictureFinisher finisher(files, plan);
    std::vector<PictureOutcome> outcomes;
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        outcomes.push_back(finisher.Finish(static_cast<int>(i)));
    return ApplyFinishOutcomes(catalogue, files, plan, outcomes);
}

std::vector<NotDone> Reasons(const FinishSummary& summary) {
    std::vector<NotDone> reasons;
    for (const NotDonePicture& picture : summary.notDone)
        reasons.push_back(picture.reason);
    return reasons;
}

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
    ImageEntry& Entry(int index) { return catalogue.entries[static_cast<size_t>(index)]; }

    std::string source;
    std::string destination;
    ImageCatalogue catalogue;
};

TEST_F(SystemFinish, CopiesOnlyTheMarkedOneOfThreeSelectedPicturesWithItsPointFile) {
    Pictures({"a.jpg", "b.jpg", "c.jpg"});
    Mark(Entry(1));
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
    const SelectionCase cases[] = {
        {"marked but not selected", {0, 1, 0, 0}, {1, 0, 1, 1}, {}},
        {"all marked, two selected", {1, 0, 0, 1}, {1, 1, 1, 1}, {"a.jpg", "a.jpg.pos", "d.jpg", "d.jpg.pos"}},
        {"last selected is unmarked", {1, 1, 1, 0}, {1, 0, 0, 1}, {"a.jpg", "a.jpg.pos"}},
        {"nothing selected", {0, 0, 0, 0}, {1, 1, 1, 1}, {}},
    };
    for (const SelectionCase& c : cases) {
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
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
    Entry(0).pd = 0.0;
    Export(catalogue, destination, FinishMode::Add, "63");
    EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"),
              "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
              "0.150000000000000\r\n0.100000000000000\r\n63\r\n");
}

// Adding keeps an earlier, different picture of the name and files the new one under a free name;
// replace mode, whose destination was to be emptied, puts the new pair in the place of what is left.
TEST_F(SystemFinish, EarlierFilesOfTheSameNamesAreKeptWhenAddingAndReplacedWhenReplacing) {
    const std::string olderPointFile = "older point file, longer than the new one will be......";
    for (const FinishMode mode : {FinishMode::Add, FinishMode::Replace}) {
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg"});
        Mark(Entry(0));
        fixture::WriteBytes(destination + "\\a.jpg", "older picture");
        fixture::WriteBytes(destination + "\\a.jpg.pos", olderPointFile);
        const FinishSummary summary = Export(catalogue, destination, mode, "50.0");
        EXPECT_TRUE(summary.AllDone());
        if (mode == FinishMode::Replace) {
            EXPECT_TRUE(summary.renamed.empty());
            EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg"), "a.jpg");
            EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"), MarkedText);
            EXPECT_EQ(FileNames(destination), (std::set<std::string>{"a.jpg", "a.jpg.pos"}));
            continue;
        }
        ASSERT_EQ(summary.renamed.size(), 1u);
        EXPECT_EQ(summary.renamed[0].filedName, "a_2.jpg");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg"), "older picture");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"), olderPointFile);
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a_2.jpg"), "a.jpg");
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a_2.jpg.pos"), MarkedText);
        EXPECT_EQ(FileNames(destination), (std::set<std::string>{"a.jpg", "a.jpg.pos", "a_2.jpg", "a_2.jpg.pos"}));
    }
}

// A picture and its point file are one pair in the destination. When another program holds either
// earlier file open (a viewer, a scanner; sharing reading and writing but not its removal), neither
// may be replaced alone: the earlier pair stays as it was, nothing is left beside it, and the picture
// is reported as held by another program. (Replace mode, which puts the new pair in the earlier's place.)
TEST_F(SystemFinish, AFileHeldOpenInTheDestinationLeavesTheEarlierPairAsItWas) {
    const struct {
        const char* name;
        const char* held;
        bool hadPointFile;
        bool replaced;
    } cases[] = {
        {"nothing held", nullptr, true, true},
        {"point file held", "a.jpg.pos", true, false},
        {"picture held", "a.jpg", true, false},
        {"picture held, no earlier point file", "a.jpg", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Pictures({"a.jpg"});
        Mark(Entry(0));
        fixture::WriteBytes(destination + "\\a.jpg", "older picture");
        std::set<std::string> before{"a.jpg"};
        if (c.hadPointFile) {
            fixture::WriteBytes(destination + "\\a.jpg.pos", "older point file");
            before.insert("a.jpg.pos");
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.held) {
            held = CreateFileW(platform::Widen(destination + "\\" + c.held).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        const FinishSummary summary = Export(catalogue, destination, FinishMode::Replace, "50.0");
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(Reasons(summary), c.replaced ? std::vector<NotDone>{} : std::vector<NotDone>{NotDone::InUse});
        const std::set<std::string> replacedPair{"a.jpg", "a.jpg.pos"};
        EXPECT_EQ(FileNames(destination), c.replaced ? replacedPair : before);
        EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg"), c.replaced ? "a.jpg" : "older picture");
        if (c.replaced || c.hadPointFile) {
            EXPECT_EQ(fixture::ReadBytes(destination + "\\a.jpg.pos"), c.replaced ? MarkedText : "older point file");
        }
    }
}

// A picture deleted since it was listed cannot be copied: no point file may then claim it.
TEST_F(SystemFinish, AFailedCopyLeavesNoPointFile) {
    Pictures({"a.jpg", "b.jpg"});
    Mark(Entry(0));
    Mark(Entry(1));
    fixture::RemoveTree(Entry(0).path);
    EXPECT_EQ(Reasons(Export(catalogue, destination, FinishMode::Add, "50.0")),
              std::vector<NotDone>{NotDone::SourceUnreadable});
    EXPECT_EQ(FileNames(destination), (std::set<std::string>{"b.jpg", "b.jpg.pos"}));
}

// The destination may be the pictures' own folder, spelt in another case: the picture is already
// there, so only its point file is written.
TEST_F(SystemFinish, ADestinationThatIsThePicturesOwnFolderGetsThePointFiles) {
    Pictures({"a.jpg"});
    Mark(Entry(0));
    std::string sameFolder = source;
    for (char& c : sameFolder) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    ASSERT_NE(sameFolder, source);
    EXPECT_TRUE(Export(catalogue, sameFolder, FinishMode::Add, "50.0").AllDone());
    EXPECT_EQ(FileNames(source), (std::set<std::string>{"a.jpg", "a.jpg.pos"}));
    EXPECT_EQ(fixture::ReadBytes(source + "\\a.jpg"), "a.jpg");
    EXPECT_EQ(fixture::ReadBytes(source + "\\a.jpg.pos"), MarkedText);
}

// The second byte of 表 is the separator's byte: the name must be cut by characters.
TEST_F(SystemFinish, KeepsAJapaneseNameWholeAndJoinsARootLikeFolderWithOneSeparator) {
    Pictures({"顔表.jpg"});
    Mark(Entry(0));
    EXPECT_TRUE(Export(catalogue, destination + "\\", FinishMode::Add, "50.0").AllDone());
    EXPECT_EQ(FileNames(destination), (std::set<std::string>{"顔表.jpg", "顔表.jpg.pos"}));
    EXPECT_EQ(fixture::ReadBytes(destination + "\\顔表.jpg.pos"), MarkedText);
}

// Beside the picture, as no-copy mode writes it.
TEST_F(SystemFinish, APointFileIsWrittenWholeOrNotAtAll) {
    Pictures({"a.jpg"});
    Mark(Entry(0));
    const std::string target = source + "\\a.jpg.pos";
    const std::string old = "Standard Point Information File\r\n0.1\r\n0.1\r\n0.2\r\n0.1\r\n50.0\r\n";

    // The new file cannot be started.
    fixture::WriteBytes(target, old);
    fixture::MakeFolder(target + ".new");
    EXPECT_EQ(Reasons(Export(catalogue, destination, FinishMode::NoCopy, "50.0")),
              std::vector<NotDone>{NotDone::WriteProtected});
    EXPECT_EQ(fixture::ReadBytes(target), old);
    fixture::RemoveTree(target + ".new");

    // The new file is complete but another program holds the old one.
    HANDLE held = CreateFileW(platform::Widen(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Reasons(Export(catalogue, destination, FinishMode::NoCopy, "50.0")),
              std::vector<NotDone>{NotDone::InUse});
    CloseHandle(held);
    EXPECT_EQ(fixture::ReadBytes(target), old);
    EXPECT_FALSE(fixture::Exists(target + ".new"));

    EXPECT_TRUE(Export(catalogue, destination, FinishMode::NoCopy, "50.0").AllDone());
    EXPECT_EQ(fixture::ReadBytes(target), MarkedText);
    EXPECT_EQ(FileNames(source), (std::set<std::string>{"a.jpg", "a.jpg.pos"}));
}

} // namespace
