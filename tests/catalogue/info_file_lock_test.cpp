#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "catalogue/info_file.h"
#include "catalogue_fixture.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "tests/support/file_hold.h"
#include "tests/support/station_process.h"

namespace {

const char* const Header = "// image loader information file";

// Stands in for the waits between the save's attempts while it lives, so that the test acts at the
// moment an attempt has failed: after the given number of failed attempts, it lets the hold go.
class FailedAttempts {
public:
    FailedAttempts(FileHold& hold, int releaseAfter) {
        platform::SetReplaceRetryWait([this, &hold, releaseAfter](unsigned) {
            if (++count == releaseAfter)
                hold.Release();
        });
    }
    ~FailedAttempts() { platform::SetReplaceRetryWait(nullptr); }
    FailedAttempts(const FailedAttempts&) = delete;
    FailedAttempts& operator=(const FailedAttempts&) = delete;

    int count = 0;
};

class InfoFileLock : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fixture::FreshFolder("info_file_lock_test");
        infoPath = folder + "\\_imageloader.txt";
        fixture::WriteBytes(infoPath, Old());
    }
    void TearDown() override { fixture::RemoveTree(folder); }

    static std::string Old() { return fixture::JoinLines({Header, "1", "a.jpg,90,1,old"}); }
    static std::string New() { return fixture::JoinLines({Header, "1", "a.jpg,0,0,new"}); }

    bool Save() {
        return WriteInfoFile(infoPath, 1, [](std::FILE* file) { std::fputs("a.jpg,0,0,new\r\n", file); });
    }

    std::string folder;
    std::string infoPath;
};

struct HeldFile {
    const char* name;
    // The file held, given the information file's path.
    std::string (*path)(const std::string& infoPath);
};

// The old file, just written by the last save, or the new one being written now.
const HeldFile HeldFiles[] = {
    {"old_file", [](const std::string& infoPath) { return infoPath; }},
    {"new_file", [](const std::string& infoPath) { return platform::NewFileBeside(infoPath, platform::RunTag()); }},
};

TEST_F(InfoFileLock, AHoldThatEndsBeforeTheLastAttemptDoesNotCostTheSave) {
    for (const HeldFile& held : HeldFiles) {
        // Let go after the first failed attempt, and after the last one but one.
        for (const int releaseAfter : {1, 7}) {
            SCOPED_TRACE(::testing::Message() << held.name << ", released after attempt " << releaseAfter);
            fixture::WriteBytes(infoPath, Old());
            FileHold hold(held.path(infoPath));
            ASSERT_TRUE(hold.Holding());
            const FailedAttempts attempts(hold, releaseAfter);
            EXPECT_TRUE(Save());
            EXPECT_EQ(attempts.count, releaseAfter);
            EXPECT_EQ(fixture::ReadBytes(infoPath), New());
            EXPECT_FALSE(fixture::Exists(platform::NewFileBeside(infoPath, platform::RunTag())));
        }
    }
}

TEST_F(InfoFileLock, AHoldThroughEveryAttemptKeepsTheOldFile) {
    for (const HeldFile& held : HeldFiles) {
        SCOPED_TRACE(held.name);
        fixture::WriteBytes(infoPath, Old());
        FileHold hold(held.path(infoPath));
        ASSERT_TRUE(hold.Holding());
        {
            const FailedAttempts attempts(hold, 0);
            EXPECT_FALSE(Save());
            EXPECT_GT(attempts.count, 0);
            EXPECT_TRUE(hold.Holding());
        }
        hold.Release();
        EXPECT_EQ(fixture::ReadBytes(infoPath), Old());
    }
}

// Another station, a program of its own, holds the file's lock while this one saves: held all along,
// the save tells it apart from a file that cannot be written and leaves the old file; given up, it ends
// at once; let go by the other station's death, it writes.
TEST_F(InfoFileLock, ASaveWhileAnotherStationHoldsTheLockWaitsAsItIsTold) {
    ImageCatalogue catalogue;
    std::vector<ImageEntry> entries(1);
    entries[0].path = folder + "\\a.jpg";
    entries[0].note = "new";
    catalogue.Fill(std::move(entries));
    const InfoFileSave save = InfoFileSaveOf(catalogue);
    ASSERT_EQ(save.filePath, infoPath);
    StationProcess other("lock", infoPath);
    ASSERT_TRUE(other.Holding());
    int waited = 0;
    const std::function<void()> waiting = [&waited] { ++waited; };
    UpdateWait shortWait;
    shortWait.milliseconds = 300;
    EXPECT_EQ(WriteInfoFileSave(save, waiting, shortWait), InfoFileLocked);
    EXPECT_EQ(waited, 1);
    UpdateWait givenUp;
    givenUp.givenUp = [] { return true; };
    EXPECT_EQ(WriteInfoFileSave(save, waiting, givenUp), InfoFileLocked);
    EXPECT_EQ(fixture::ReadBytes(infoPath), Old());
    other.Kill();
    waited = 0;
    EXPECT_EQ(WriteInfoFileSave(save, waiting, UpdateWait()), 0);
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(fixture::ReadBytes(infoPath), fixture::JoinLines({Header, "1", "a.jpg,0,0,new"}));
}

} // namespace
