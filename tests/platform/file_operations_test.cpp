#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../catalogue/catalogue_fixture.h"
#include "platform/file_operations.h"
#include "platform/text.h"

namespace {

namespace file_error = platform::file_error;

// Bytes whose every megabyte differs from the next, so that a piece read at the wrong offset shows.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 1048576) & 0xff);
    return bytes;
}

class SystemFiles : public testing::Test {
protected:
    const std::string folder = fixture::FreshFolder("file_operations_test");
    platform::SystemFileOperations files;
};

TEST_F(SystemFiles, ReadBackComparesEveryByteAndTheLength) {
    // Past a piece of 1 MiB and not a whole number of sectors, as a camera picture is.
    const std::string stored = Pattern(2 * 1048576 + 1234);
    const std::string path = folder + "\\stored.jpg";
    fixture::WriteBytes(path, stored);
    const auto changedAt = [&](size_t at) {
        std::string bytes = stored;
        bytes[at] = static_cast<char>(bytes[at] ^ 1);
        return bytes;
    };
    const struct {
        const char* what;
        std::string expected;
        bool same;
    } cases[] = {
        {"the very bytes", stored, true},
        {"the first byte changed", changedAt(0), false},
        {"a byte of the second piece changed", changedAt(1048576 + 5), false},
        {"the last byte changed", changedAt(stored.size() - 1), false},
        {"one byte fewer", stored.substr(0, stored.size() - 1), false},
        {"one byte more", stored + "x", false},
        {"only the first piece", stored.substr(0, 1048576), false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool same = !c.same;
        EXPECT_EQ(files.ReadBackAndCompare(path, c.expected, same), file_error::None);
        EXPECT_EQ(same, c.same);
    }
}

TEST_F(SystemFiles, ReadBackOfAnEmptyFileAndOfNoFile) {
    fixture::WriteBytes(folder + "\\empty.jpg", "");
    bool same = false;
    EXPECT_EQ(files.ReadBackAndCompare(folder + "\\empty.jpg", "", same), file_error::None);
    EXPECT_TRUE(same);
    EXPECT_EQ(files.ReadBackAndCompare(folder + "\\empty.jpg", "x", same), file_error::None);
    EXPECT_FALSE(same);
    same = true;
    EXPECT_EQ(files.ReadBackAndCompare(folder + "\\none.jpg", "", same), file_error::FileNotFound);
    EXPECT_FALSE(same);
}

TEST_F(SystemFiles, ReadingIntoUsedContentsGivesEachFileExactly) {
    // A large file, then a smaller and an empty one into the same contents: nothing of the one before
    // may remain.
    const std::string large = Pattern(3 * 1048576 + 17);
    const std::string small = "a small picture";
    const std::string empty;
    fixture::WriteBytes(folder + "\\large.jpg", large);
    fixture::WriteBytes(folder + "\\small.jpg", small);
    fixture::WriteBytes(folder + "\\empty.jpg", "");
    platform::FileContents contents;
    for (const auto& [name, bytes] : {std::pair<const char*, const std::string&>{"large.jpg", large},
                                      {"small.jpg", small}, {"empty.jpg", empty}, {"large.jpg", large}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(files.Read(folder + "\\" + name, contents), file_error::None);
        EXPECT_EQ(contents.bytes.size(), bytes.size());
        EXPECT_TRUE(contents.bytes == bytes);
        EXPECT_NE(contents.lastWrite, 0u);
    }
    EXPECT_EQ(files.Read(folder + "\\none.jpg", contents), file_error::FileNotFound);
}

TEST_F(SystemFiles, AWriteIsReadBackAsWrittenWithTheTimeItWasGiven) {
    const std::string bytes = Pattern(1048576 + 1);
    const std::string path = folder + "\\written.jpg";
    constexpr std::uint64_t Time = 133'000'000'000'000'000;
    ASSERT_EQ(files.Write(path, bytes, Time), file_error::None);
    bool same = false;
    EXPECT_EQ(files.ReadBackAndCompare(path, bytes, same), file_error::None);
    EXPECT_TRUE(same);
    platform::FileContents contents;
    ASSERT_EQ(files.Read(path, contents), file_error::None);
    EXPECT_EQ(contents.lastWrite, Time);
}

// Another run's delete of a file: 0 when it went, else the system's error.
DWORD DeleteElsewhere(const std::string& path) {
    return DeleteFileW(platform::Widen(path).c_str()) ? 0 : GetLastError();
}

// What a run writes beside a place is held against removal by any other run until it is in place or
// removed, whichever way it was written and put in place; once in place, it is an ordinary file.
TEST_F(SystemFiles, AWrittenFileCannotBeRemovedByAnotherRunUntilItIsInPlace) {
    const std::string bytes = Pattern(70000);
    const std::string source = folder + "\\source.jpg";
    fixture::WriteBytes(source, bytes);
    fixture::WriteBytes(folder + "\\taken.jpg", "another picture");
    const struct {
        const char* what;
        bool copied;
        // Puts the written file in place at target.
        platform::FileError (*place)(platform::FileOperations& files, const std::string& written,
                                     const std::string& target);
        bool replacing;
    } cases[] = {
        {"written, moved to a free name", false,
         [](platform::FileOperations& f, const std::string& w, const std::string& t) { return f.MoveToFreeName(w, t); },
         false},
        {"copied, moved to a free name", true,
         [](platform::FileOperations& f, const std::string& w, const std::string& t) { return f.MoveToFreeName(w, t); },
         false},
        {"written, replacing", false,
         [](platform::FileOperations& f, const std::string& w, const std::string& t) { return f.Replace(w, t); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = folder + "\\placed.jpg";
        const std::string written = platform::NewFileBeside(target, "run");
        fixture::WriteBytes(target, "the earlier file");
        platform::FileContents contents;
        if (c.copied) {
            ASSERT_FALSE(files.Copy(source, written, contents).Failed());
        } else {
            ASSERT_EQ(files.Write(written, bytes, 0), file_error::None);
        }
        EXPECT_EQ(DeleteElsewhere(written), static_cast<DWORD>(file_error::SharingViolation));
        bool same = false;
        EXPECT_EQ(files.ReadBackAndCompare(written, bytes, same), file_error::None);
        EXPECT_TRUE(same);
        // A name taken leaves the file where it is, still held.
        EXPECT_TRUE(platform::NameTaken(files.MoveToFreeName(written, folder + "\\taken.jpg")));
        EXPECT_EQ(DeleteElsewhere(written), static_cast<DWORD>(file_error::SharingViolation));
        if (!c.replacing)
            DeleteElsewhere(target);
        ASSERT_EQ(c.place(files, written, target), file_error::None);
        EXPECT_FALSE(fixture::Exists(written));
        EXPECT_TRUE(fixture::ReadBytes(target) == bytes);
        EXPECT_EQ(fixture::ReadBytes(folder + "\\taken.jpg"), "another picture");
        EXPECT_EQ(DeleteElsewhere(target), 0u);
    }
    // Removed by the run itself, it is gone.
    const std::string written = platform::NewFileBeside(folder + "\\removed.jpg", "run");
    ASSERT_EQ(files.Write(written, bytes, 0), file_error::None);
    EXPECT_EQ(files.Remove(written), file_error::None);
    EXPECT_FALSE(fixture::Exists(written));
}

TEST_F(SystemFiles, ACopyGivesTheTargetTheSourcesBytesAndTimeAndKeepsWhatItRead) {
    const std::string bytes = Pattern(2 * 1048576 + 99);
    const std::string source = folder + "\\source.jpg";
    constexpr std::uint64_t Time = 133'100'000'000'000'000;
    ASSERT_EQ(files.Write(source, bytes, Time), file_error::None);
    // Memory left from a larger picture must not show in what a smaller one reads.
    platform::FileContents contents{Pattern(3 * 1048576), 1};
    const platform::CopyErrors errors = files.Copy(source, folder + "\\copy.jpg", contents);
    EXPECT_FALSE(errors.Failed());
    EXPECT_TRUE(contents.bytes == bytes);
    EXPECT_EQ(contents.lastWrite, Time);
    platform::FileContents copied;
    ASSERT_EQ(files.Read(folder + "\\copy.jpg", copied), file_error::None);
    EXPECT_TRUE(copied.bytes == bytes);
    EXPECT_EQ(copied.lastWrite, Time);
}

TEST_F(SystemFiles, ACopyTellsWhichSideFailedAndLeavesNoTarget) {
    fixture::WriteBytes(folder + "\\source.jpg", "a picture");
    const struct {
        const char* what;
        std::string source;
        std::string target;
        platform::CopyErrors expected;
    } cases[] = {
        {"no source", folder + "\\none.jpg", folder + "\\copy.jpg", {file_error::FileNotFound, file_error::None}},
        {"no target folder", folder + "\\source.jpg", folder + "\\gone\\copy.jpg",
         {file_error::None, file_error::PathNotFound}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::FileContents contents;
        const platform::CopyErrors errors = files.Copy(c.source, c.target, contents);
        EXPECT_EQ(errors.reading, c.expected.reading);
        EXPECT_EQ(errors.writing, c.expected.writing);
        EXPECT_FALSE(fixture::Exists(c.target));
    }
}

TEST_F(SystemFiles, ACopyOntoAFullDriveSaysSoAndLeavesNothingThere) {
    // S: is a file system of 1 MiB where the test set-up could mount one.
    const std::string drive = "S:\\";
    ULARGE_INTEGER total{};
    if (!GetDiskFreeSpaceExA(drive.c_str(), nullptr, &total, nullptr) || total.QuadPart > 4u << 20)
        GTEST_SKIP() << "S: is no small file system here (mounting one needs root)";
    const std::string source = folder + "\\large.jpg";
    fixture::WriteBytes(source, Pattern(2 * 1048576));
    const std::string target = drive + "file_operations_test.jpg";
    platform::FileContents contents;
    const platform::CopyErrors errors = files.Copy(source, target, contents);
    EXPECT_EQ(errors.reading, file_error::None);
    EXPECT_EQ(errors.writing, file_error::DiskFull);
    EXPECT_FALSE(fixture::Exists(target));
}

TEST_F(SystemFiles, TheStartOfAFile) {
    const std::string path = folder + "\\start.jpg";
    fixture::WriteBytes(path, Pattern(1048576 + 10));
    const std::string whole = Pattern(1048576 + 10);
    std::string bytes = "left from before";
    for (const size_t count : {size_t{0}, size_t{5}, size_t{1048576 + 3}, size_t{1048576 + 10}, size_t{3 * 1048576}}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(files.ReadStart(path, count, bytes), file_error::None);
        EXPECT_TRUE(bytes == whole.substr(0, count));
    }
    EXPECT_EQ(files.ReadStart(folder + "\\none.jpg", 5, bytes), file_error::FileNotFound);
}

} // namespace
