#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "output/replace_backup.h"
#include "output/time_fields.h"
#include "output_fixture.h"
#include "platform/text.h"
#include "tests/catalogue/catalogue_fixture.h"
#include "tests/support/file_hold.h"

namespace {

using fixture::FolderListing;
using fixture::ReadBytes;

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// mktime counts years from 1900 and months from 0, so 2013 and 6 are passed on as 113 and 5.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies. The 0 left by
    // the initialiser would claim standard time and could shift the hour, and with it the folder
    // name, on a summer date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

class ReplaceBackup : public ::testing::Test {
protected:
    void SetUp() override {
        // In Shift-JIS the second byte of 表, and of ソ below, is 0x5C, the same as a backslash.
        // Under that encoding, code that looks for separators byte by byte would cut these paths
        // in the wrong place.
        destination = fixture::FreshFolder(platform::Narrow(L"入替え表"));
        fixture::WriteBytes(destination + "\\a.jpg", "old a");
        fixture::WriteBytes(destination + "\\a.jpg.pos", "old a pos");
        fixture::WriteBytes(destination + "\\_imageloader.txt", "old info");
        fixture::WriteBytes(destination + "\\" + platform::Narrow(L"ソ.txt"), "old katakana");
        fixture::WriteBytes(destination + "\\.hidden", "dot");
        fixture::MakeFolder(destination + "\\sub");
        fixture::WriteBytes(destination + "\\sub\\inner.jpg", "inner");
        // Named like a backup of an earlier day, so that the tests also show such a folder staying
        // where it is.
        fixture::MakeFolder(destination + "\\20000101_0000");
    }
    std::string destination;
};

TEST_F(ReplaceBackup, MovesEveryFileButNotFoldersOrDotNames) {
    const DestinationBackup done = BackUpDestinationFolder(destination, LocalTime(2013, 6, 13, 9, 5, 30));
    const std::string backup = destination + "\\20130613_0905";
    EXPECT_EQ(FolderListing(destination),
              (std::vector<std::string>{".hidden", "20000101_0000/", "20130613_0905/", "sub/"}));
    EXPECT_EQ(FolderListing(backup), (std::vector<std::string>{"_imageloader.txt", "a.jpg", "a.jpg.pos",
                                                               platform::Narrow(L"ソ.txt")}));
    EXPECT_EQ(ReadBytes(backup + "\\a.jpg"), "old a");
    EXPECT_EQ(ReadBytes(backup + "\\a.jpg.pos"), "old a pos");
    EXPECT_EQ(ReadBytes(backup + "\\_imageloader.txt"), "old info");
    EXPECT_EQ(ReadBytes(backup + "\\" + platform::Narrow(L"ソ.txt")), "old katakana");
    EXPECT_EQ(FolderListing(destination + "\\sub"), (std::vector<std::string>{"inner.jpg"}));
    EXPECT_TRUE(FolderListing(destination + "\\20000101_0000").empty());

    EXPECT_TRUE(done.kept.empty());
    ASSERT_EQ(done.moves.size(), 4u);
    for (const FileMove& move : done.moves) {
        EXPECT_EQ(move.from.substr(0, destination.size() + 1), destination + "\\") << move.from;
        // The rest of the path keeps its leading backslash, so destination\a.jpg must have gone to
        // backup\a.jpg.
        EXPECT_EQ(move.to, backup + move.from.substr(destination.size())) << move.from;
    }
}

// Each replace of one minute, by this station or another, gets a backup folder of its own, so that
// no earlier backup's file keeps a later one from being moved.
TEST_F(ReplaceBackup, ASecondRunInTheSameMinuteGetsTheNextFreeBackupFolder) {
    BackUpDestinationFolder(destination, LocalTime(2013, 6, 13, 9, 5, 1));
    fixture::WriteBytes(destination + "\\a.jpg", "new a");
    fixture::WriteBytes(destination + "\\b.jpg", "new b");
    // Seconds 1 and 59 fall in the same minute, and the folder name carries no seconds, so both
    // runs ask for 20130613_0905.
    const DestinationBackup second = BackUpDestinationFolder(destination, LocalTime(2013, 6, 13, 9, 5, 59));
    const std::string first = destination + "\\20130613_0905";
    const std::string next = destination + "\\20130613_0905_2";
    EXPECT_TRUE(second.kept.empty());
    // The first run took the original four files away, so only the two written since are left to
    // move.
    ASSERT_EQ(second.moves.size(), 2u);
    EXPECT_EQ(ReadBytes(first + "\\a.jpg"), "old a");
    EXPECT_EQ(FolderListing(next), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(ReadBytes(next + "\\a.jpg"), "new a");
    EXPECT_EQ(ReadBytes(next + "\\b.jpg"), "new b");
    // Nothing is left to move by now, yet the third run still makes a folder of its own, ending in
    // _3.
    BackUpDestinationFolder(destination, LocalTime(2013, 6, 13, 9, 5, 59));
    EXPECT_EQ(FolderListing(destination), (std::vector<std::string>{".hidden", "20000101_0000/", "20130613_0905/",
                                                                    "20130613_0905_2/", "20130613_0905_3/", "sub/"}));
}

// A file another program holds open cannot be moved: it stays, and the backup says so with the
// system's reason.
TEST_F(ReplaceBackup, AFileHeldOpenStaysAndIsNamedWithItsReason) {
    FileHold held(destination + "\\a.jpg");
    const DestinationBackup done = BackUpDestinationFolder(destination, LocalTime(2013, 6, 13, 9, 5, 30));
    ASSERT_EQ(done.kept.size(), 1u);
    EXPECT_EQ(done.kept[0].name, "a.jpg");
    EXPECT_EQ(done.kept[0].error, platform::file_error::SharingViolation);
    // One file that cannot be moved does not end the run: the other three of the four still go to
    // the backup.
    EXPECT_EQ(done.moves.size(), 3u);
    held.Release();
    EXPECT_EQ(ReadBytes(destination + "\\a.jpg"), "old a");
}

TEST_F(ReplaceBackup, AnEmptyDestinationGetsAnEmptyBackupFolder) {
    const std::string empty = fixture::FreshFolder("replace_empty");
    // Single digits are padded to two in the folder name: month 1, day 2, 3 hours and 4 minutes
    // give 20240102_0304.
    const DestinationBackup done = BackUpDestinationFolder(empty, LocalTime(2024, 1, 2, 3, 4, 0));
    EXPECT_TRUE(done.moves.empty() && done.kept.empty());
    EXPECT_EQ(FolderListing(empty), (std::vector<std::string>{"20240102_0304/"}));
}

// Stopped ("中止", or a quit) after some files: those moved are in the backup, the others where they
// were, each once and whole, and the report names both.
TEST_F(ReplaceBackup, AStopBetweenTwoFilesLeavesEachInOnePlaceAndTheReportNamesThem) {
    const std::vector<std::string> files = {"_imageloader.txt", "a.jpg", "a.jpg.pos", platform::Narrow(L"ソ.txt")};
    const std::string backup = destination + "\\20130613_0905";
    for (const int movedBeforeStop : {0, 2, 4}) {
        SCOPED_TRACE(movedBeforeStop);
        fixture::RemoveTree(backup);
        SetUp();
        int asked = 0;
        const DestinationBackup done = BackUpDestinationFolder(
            destination, LocalTime(2013, 6, 13, 9, 5, 30), [&] { return asked++ >= movedBeforeStop; });
        EXPECT_EQ(done.folder, backup);
        std::vector<std::string> moved;
        std::vector<std::string> stayed;
        for (const std::string& name : files) {
            const bool inBackup = fixture::Exists(backup + "\\" + name);
            EXPECT_NE(inBackup, fixture::Exists(destination + "\\" + name)) << name;
            (inBackup ? moved : stayed).push_back(name);
        }
        EXPECT_EQ(moved.size(), static_cast<size_t>(movedBeforeStop));
        // Named in the order the backup came to them.
        std::vector<std::string> movedInOrder;
        for (const FileMove& move : done.moves)
            movedInOrder.push_back(move.from.substr(destination.size() + 1));
        EXPECT_EQ(Sorted(movedInOrder), moved);
        EXPECT_EQ(Sorted(done.notReached), stayed);
        moved = movedInOrder;
        stayed = done.notReached;
        std::string expected = "入替えコピーを中止しました。画像はコピーしていません。";
        if (!moved.empty()) {
            expected += "\r\n\r\n次のファイルはバックアップフォルダー[" + backup + "]に移しました。";
            for (const std::string& name : moved)
                expected += "\r\n　" + name;
        }
        if (!stayed.empty()) {
            expected += "\r\n\r\n次のファイルは元の場所にそのままあります。";
            for (const std::string& name : stayed)
                expected += "\r\n　" + name;
        }
        EXPECT_EQ(StoppedBackupText(done), expected);
    }
}

} // namespace

