#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/file_stream.h"

namespace {

// Bytes that differ from place to place, so that a piece read twice, skipped or out of order shows.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    platform::FilePtr file = platform::OpenFile(path, "wb");
    EXPECT_TRUE(file);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    return path;
}

TEST(ReadWholeFile, GivesEveryByteOfFilesOfAnySize) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{3000001}}) {
        const std::string bytes = Pattern(size);
        const std::string path = WriteFile("file_stream_whole.bin", bytes);
        std::string read;
        ASSERT_TRUE(platform::ReadWholeFile(path, read)) << size;
        EXPECT_TRUE(read == bytes) << size << " bytes written, " << read.size() << " read";
        std::remove(path.c_str());
    }
}

// Read from where an earlier read stopped, after what the caller holds already.
TEST(ReadToEnd, AppendsWhatIsLeftFromWhereTheFileStands) {
    const std::string bytes = Pattern(9000);
    const std::string path = WriteFile("file_stream_rest.bin", bytes);
    platform::FilePtr file = platform::OpenFile(path, "rb");
    ASSERT_TRUE(file);
    char head[10];
    ASSERT_EQ(std::fread(head, 1, sizeof(head), file.get()), sizeof(head));
    std::string read = "held";
    ASSERT_TRUE(platform::ReadToEnd(file.get(), read));
    EXPECT_TRUE(read == "held" + bytes.substr(sizeof(head))) << read.size() << " bytes";
    file.reset();
    std::remove(path.c_str());
}

// Explorer or another station deletes or renames a picture while the program reads it: neither is
// refused, and the read goes on with the bytes the file held when it was opened.
TEST(OpenFile, AFileBeingReadCanBeDeletedOrRenamedMeanwhile) {
    const struct {
        const char* what;
        // Done to the file at path while it is open; 0 when the system did it.
        int (*act)(const std::string& path);
    } cases[] = {
        {"deleted", [](const std::string& path) { return std::remove(path.c_str()); }},
        {"renamed", [](const std::string& path) { return std::rename(path.c_str(), (path + ".moved").c_str()); }},
        {"renamed, then another file put in its name",
         [](const std::string& path) {
             const int moved = std::rename(path.c_str(), (path + ".moved").c_str());
             WriteFile("file_stream_held.bin", "another file");
             return moved;
         }},
    };
    const std::string bytes = Pattern(70000);
    for (const auto& c : cases) {
        const std::string path = WriteFile("file_stream_held.bin", bytes);
        platform::FilePtr file = platform::OpenFile(path, "rb");
        ASSERT_TRUE(file) << c.what;
        char head[10];
        ASSERT_EQ(std::fread(head, 1, sizeof(head), file.get()), sizeof(head)) << c.what;
        EXPECT_EQ(c.act(path), 0) << c.what;
        std::string read(head, sizeof(head));
        EXPECT_TRUE(platform::ReadToEnd(file.get(), read)) << c.what;
        EXPECT_TRUE(read == bytes) << c.what << ": " << read.size() << " bytes";
        file.reset();
        std::remove(path.c_str());
        std::remove((path + ".moved").c_str());
    }
}

TEST(ReadWholeFile, IsFalseForAFileThatIsNotThere) {
    std::string read;
    EXPECT_FALSE(platform::ReadWholeFile(::testing::TempDir() + "file_stream_none.bin", read));
}

} // namespace
