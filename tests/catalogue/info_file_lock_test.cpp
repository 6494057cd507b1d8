#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "catalogue/info_file.h"
#include "catalogue_fixture.h"
#include "platform/text.h"

namespace {

const char* const Header = "// image loader information file";

// Holds a file open as a virus scanner or the search indexer does (reading, letting others read and
// write, but not delete or rename it) and lets it go after the given time, from a thread of its own.
class ScannerHold {
public:
    ScannerHold(const std::string& path, DWORD milliseconds) {
        handle = CreateFileW(platform::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return;
        release = std::thread([this, milliseconds] {
            Sleep(milliseconds);
            CloseHandle(handle);
        });
    }
    ~ScannerHold() {
        if (release.joinable())
            release.join();
    }
    ScannerHold(const ScannerHold&) = delete;
    ScannerHold& operator=(const ScannerHold&) = delete;

    bool Holding() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::thread release;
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
    const char* suffix;
};

// The old file, just written by the last save, or the new one being written now.
const HeldFile HeldFiles[] = {
    {"old_file", ""},
    {"new_file", ".new"},
};

TEST_F(InfoFileLock, AHoldOfAFifthOfASecondDoesNotCostTheSave) {
    for (const HeldFile& held : HeldFiles) {
        SCOPED_TRACE(held.name);
        fixture::WriteBytes(infoPath, Old());
        bool saved = false;
        {
            ScannerHold hold(infoPath + held.suffix, 200);
            ASSERT_TRUE(hold.Holding());
            saved = Save();
        }
        EXPECT_TRUE(saved);
        EXPECT_EQ(fixture::ReadBytes(infoPath), New());
        EXPECT_FALSE(fixture::Exists(infoPath + ".new"));
    }
}

TEST_F(InfoFileLock, AHoldLongerThanTheRetriesKeepsTheOldFile) {
    for (const HeldFile& held : HeldFiles) {
        SCOPED_TRACE(held.name);
        fixture::WriteBytes(infoPath, Old());
        bool saved = true;
        {
            ScannerHold hold(infoPath + held.suffix, 2000);
            ASSERT_TRUE(hold.Holding());
            saved = Save();
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(fixture::ReadBytes(infoPath), Old());
    }
}

} // namespace
