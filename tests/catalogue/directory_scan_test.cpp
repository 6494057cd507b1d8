#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/directory_scan.h"
#include "catalogue/file_path.h"
#include "catalogue_fixture.h"
#include "platform/text.h"

namespace {

std::vector<std::string> Drain(FileList& list) {
    std::vector<std::string> paths;
    while (const std::string* path = list.Next())
        paths.push_back(*path);
    return paths;
}

std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(FileList, YieldsCopiesInOrderAndStartsOverOnRewind) {
    FileList list;
    EXPECT_EQ(list.Next(), nullptr);
    list.Add("C:\\a");
    list.Add("C:\\b");
    const std::string* first = list.Next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, "C:\\a");
    EXPECT_EQ(*list.Next(), "C:\\b");
    EXPECT_EQ(list.Next(), nullptr);
    // Adding after the end makes the new path the next one.
    list.Add("C:\\c");
    EXPECT_EQ(*list.Next(), "C:\\c");
    list.Rewind();
    EXPECT_EQ(Drain(list), (std::vector<std::string>{"C:\\a", "C:\\b", "C:\\c"}));
}

class FolderScan : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fixture::FreshFolder("scan_test");
        fixture::MakeFolder(folder + "\\100ABCDE");
        fixture::MakeFolder(folder + "\\.thumbs");
        fixture::MakeFile(folder + "\\PHOTO.JPG", 0);
        fixture::MakeFile(folder + "\\b.jpg", 1);
        fixture::MakeFile(folder + "\\.hidden.jpg", 2);
        fixture::MakeFile(folder + "\\notes.txt", 3);
    }
    void TearDown() override { fixture::RemoveTree(folder); }

    std::vector<std::string> Scan(const std::string& pattern, ScanFilter filter) {
        DirectoryScan scan(pattern, filter);
        return Sorted(Drain(scan));
    }

    std::string folder;
};

TEST_F(FolderScan, YieldsFullPathsOfTheEntriesTheFilterAccepts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Scan(folder + "\\*.*", DirectoriesOnly), (V{folder + "\\100ABCDE"}));
    EXPECT_EQ(Scan(folder + "\\*.*", FilesOnly),
              Sorted({folder + "\\PHOTO.JPG", folder + "\\b.jpg", folder + "\\notes.txt"}));
    // The platform's matching ignores case, so the pattern of the catalogue finds PHOTO.JPG.
    EXPECT_EQ(Scan(folder + "\\*.jpg", FilesOnly), Sorted({folder + "\\PHOTO.JPG", folder + "\\b.jpg"}));
    EXPECT_EQ(Scan(folder + "\\?.JPG", FilesOnly), (V{folder + "\\b.jpg"}));
    EXPECT_EQ(Scan(folder + "\\*.png", FilesOnly), V{});
    EXPECT_EQ(Scan(folder + "\\missing\\*.*", FilesOnly), V{});
}

TEST_F(FolderScan, YieldsAPatternWithoutWildcardsOnceAsItStands) {
    for (const std::string& literal : {folder + "\\b.jpg", folder + "\\missing.jpg", std::string("no\\such")}) {
        DirectoryScan scan(literal, FilesOnly);
        EXPECT_EQ(Drain(scan), std::vector<std::string>{literal});
        EXPECT_EQ(scan.Next(), nullptr);
    }
}

TEST_F(FolderScan, StaysFinishedAfterRunningOut) {
    DirectoryScan scan(folder + "\\*.jpg", FilesOnly);
    EXPECT_EQ(Drain(scan).size(), 2u);
    fixture::MakeFile(folder + "\\late.jpg", 4);
    EXPECT_EQ(scan.Next(), nullptr);
    // Rewind belongs to the list of added strings, not to the search.
    scan.Rewind();
    EXPECT_EQ(scan.Next(), nullptr);
}

TEST(FolderScanNames, KeepsTheFolderPartOfTheJapanesePattern) {
    // The second byte of "表" equals "\\": the folder part must end at the real separator.
    const std::string folder = fixture::FreshFolder("画像フォルダ表");
    fixture::MakeFile(folder + "\\表紙.jpg", 0);
    fixture::MakeFile(folder + "\\x.jpg", 1);
    DirectoryScan byName(folder + "\\表*.jpg", FilesOnly);
    EXPECT_EQ(Drain(byName), std::vector<std::string>{folder + "\\表紙.jpg"});
    DirectoryScan all(folder + "\\*.jpg", FilesOnly);
    EXPECT_EQ(Sorted(Drain(all)), Sorted({folder + "\\表紙.jpg", folder + "\\x.jpg"}));
    fixture::RemoveTree(folder);
}

TEST(FolderScanNames, PassesOverNamesCodePage932CannotHold) {
    const std::string folder = fixture::FreshFolder("scan_inexact");
    const std::wstring wide = platform::Widen(folder);
    for (const wchar_t* name : {L"\\101ABCDE", L"\\101\u00C4BCDE", L"\\a"})
        fixture::MakeFolder(wide + name);
    for (const wchar_t* name :
         {L"\\Cafe.JPG", L"\\Caf\u00E9.JPG", L"\\a\u00A5b.JPG", L"\\a\\b.JPG", L"\\x\U0001F600.JPG"})
        fixture::MakeFile(wide + name, 0);
    DirectoryScan files(folder + "\\*.JPG", FilesOnly);
    EXPECT_EQ(Drain(files), std::vector<std::string>{folder + "\\Cafe.JPG"});
    DirectoryScan folders(folder + "\\*.*", DirectoriesOnly);
    EXPECT_EQ(Sorted(Drain(folders)), Sorted({folder + "\\101ABCDE", folder + "\\a"}));
    DirectoryScan onlyInexact(folder + "\\a*.JPG", FilesOnly);
    EXPECT_EQ(Drain(onlyInexact), std::vector<std::string>{});
    fixture::RemoveTree(folder);
}

TEST(FilePath, TellsWhetherAndWhatAPathIs) {
    const std::string folder = fixture::FreshFolder("file_path_test");
    fixture::MakeFile(folder + "\\a.jpg", 0);
    EXPECT_TRUE(FilePath(folder).Exists());
    EXPECT_TRUE(FilePath(folder + "\\a.jpg").Exists());
    EXPECT_FALSE(FilePath(folder + "\\b.jpg").Exists());
    EXPECT_EQ(FilePath(folder).Kind(), 1);
    EXPECT_EQ(FilePath(folder + "\\a.jpg").Kind(), 0);
    EXPECT_EQ(FilePath(folder + "\\b.jpg").Kind(), -1);
    fixture::RemoveTree(folder);
}

TEST(FilePath, GivesTheLocalTimeAsDosDateHighAndDosTimeLow) {
    const std::string folder = fixture::FreshFolder("file_time_test");
    const std::string file = folder + "\\a.jpg";
    // 2024-05-01 10:00 local time plus 61 minutes.
    fixture::MakeFile(file, 61);
    std::uint32_t time = 0;
    ASSERT_EQ(FilePath(file).FileTime(time), 0);
    const std::uint32_t date = ((2024 - 1980) << 9) | (5 << 5) | 1;
    EXPECT_EQ(time, (date << 16) | (11 << 11) | (1 << 5));

    // 08:30 of the next day compares greater although its time of day is earlier.
    fixture::SetMinuteOffset(file, 24 * 60 - 90);
    std::uint32_t nextDay = 0;
    ASSERT_EQ(FilePath(file).FileTime(nextDay), 0);
    EXPECT_EQ(nextDay, ((date + 1) << 16) | (8 << 11) | (30 << 5));
    EXPECT_GT(nextDay, time);

    std::uint32_t untouched = 12345;
    EXPECT_EQ(FilePath(folder + "\\missing.jpg").FileTime(untouched), 1);
    EXPECT_EQ(untouched, 12345u);
    fixture::RemoveTree(folder);
}

TEST(FilePath, GivesTheTimeOfAPictureThatAnotherProgramHoldsOpen) {
    const std::string folder = fixture::FreshFolder("file_time_held_test");
    const std::string file = folder + "\\a.jpg";
    fixture::MakeFile(file, 61);
    std::uint32_t expected = 0;
    ASSERT_EQ(FilePath(file).FileTime(expected), 0);
    const struct {
        const char* holder;
        DWORD access;
        DWORD share;
    } cases[] = {
        {"a program still writing it", GENERIC_WRITE, FILE_SHARE_READ},
        {"a program that shares nothing", GENERIC_READ | GENERIC_WRITE, 0},
        {"a scanner that lets others read and write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        HANDLE held = CreateFileW(platform::Widen(file).c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::uint32_t time = 0;
        EXPECT_EQ(FilePath(file).FileTime(time), 0);
        EXPECT_EQ(time, expected);
        CloseHandle(held);
    }
    fixture::RemoveTree(folder);
}

} // namespace
