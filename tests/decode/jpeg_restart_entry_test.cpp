#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "decode/jpeg_restart_entry.h"
#include "tests/decode/encoder_files.h"

// Entering a file at a restart marker, on a file of 131x517 pixels at 4:2:0 with a marker after each
// of its 33 rows of blocks (16 rows each).
namespace {

// Where the height of a cjpeg file's frame header lies: after SOF0's marker, length and precision.
std::size_t HeightAt(const std::string& bytes) {
    for (std::size_t at = 2; at + 6 < bytes.size(); ++at)
        if (static_cast<std::uint8_t>(bytes[at]) == 0xFF && static_cast<std::uint8_t>(bytes[at + 1]) == 0xC0)
            return at + 5;
    return 0;
}

// Reads the first size bytes of bytes in pieces, as a file is read.
ReadFileBytes Reader(const std::string& bytes, std::size_t size) {
    auto position = std::make_shared<std::size_t>(0);
    return [&bytes, size, position](std::uint8_t* buffer, std::size_t wanted) {
        const std::size_t count = std::min(wanted, size - *position);
        std::memcpy(buffer, bytes.data() + *position, count);
        *position += count;
        return count;
    };
}

TEST(RestartEntry, CutsTheHeightAndStartsAfterTheMarkerThatClosesTheIntervals) {
    const std::string bytes = ReadJpegFixture("textured_tall_restart_420.jpg");
    RestartEntry entry;
    ASSERT_TRUE(FindRestartEntry(Reader(bytes, bytes.size()), 16, 256, entry));
    // The head is the file's own up to the scan's data, but for the height, which loses the rows left
    // behind: 517 - 256 = 261. It ends with the scan's header of three components (marker, 12 bytes).
    ASSERT_LT(entry.head.size(), entry.dataOffset);
    std::string expected = bytes.substr(0, entry.head.size());
    const std::size_t heightAt = HeightAt(bytes);
    ASSERT_NE(heightAt, 0u);
    expected[heightAt] = 261 / 256;
    expected[heightAt + 1] = 261 % 256;
    EXPECT_EQ(std::string(entry.head.begin(), entry.head.end()), expected);
    EXPECT_EQ(entry.head[entry.head.size() - 14], 0xFF);
    EXPECT_EQ(entry.head[entry.head.size() - 13], 0xDA);
    // Sixteen intervals end with their sixteenth marker, RST7; what follows is coded data.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[entry.dataOffset - 2]), 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[entry.dataOffset - 1]), 0xD7);
    EXPECT_NE(static_cast<std::uint8_t>(bytes[entry.dataOffset]), 0xFF);
    // What was read past the marker is the file's own from there.
    ASSERT_LE(entry.dataOffset + entry.readAhead.size(), bytes.size());
    EXPECT_EQ(std::string(entry.readAhead.begin(), entry.readAhead.end()),
              bytes.substr(entry.dataOffset, entry.readAhead.size()));
}

TEST(RestartEntry, IsRefusedWhereTheFileDoesNotLeadThere) {
    const std::string restarts = ReadJpegFixture("textured_tall_restart_420.jpg");
    const std::string none = ReadJpegFixture("textured_420.jpg");
    struct Case {
        const char* what;
        const std::string& bytes;
        std::size_t size;
        std::size_t intervals;
        unsigned rows;
    } cases[] = {
        {"no intervals", restarts, restarts.size(), 0, 0},
        {"intervals not counted from a first marker", restarts, restarts.size(), 12, 192},
        {"more intervals than the scan has", restarts, restarts.size(), 40, 512},
        {"all rows left behind", restarts, restarts.size(), 16, 517},
        {"the head cut short", restarts, 100, 16, 256},
        {"the data cut before the marker", restarts, restarts.size() / 3, 16, 256},
        {"no restart markers", none, none.size(), 8, 128},
        {"no JPEG", restarts, 2, 8, 128},
    };
    for (const Case& c : cases) {
        RestartEntry entry;
        EXPECT_FALSE(FindRestartEntry(Reader(c.bytes, c.size), c.intervals, c.rows, entry)) << c.what;
    }
}

// Every cut of the file is read within its bytes, and an entry is found exactly where the marker is
// still in them.
TEST(RestartEntry, StaysInsideEveryCutOfTheFile) {
    const std::string bytes = ReadJpegFixture("textured_tall_restart_420.jpg");
    RestartEntry whole;
    ASSERT_TRUE(FindRestartEntry(Reader(bytes, bytes.size()), 16, 256, whole));
    for (std::size_t size = 0; size <= bytes.size(); size += 97) {
        RestartEntry entry;
        EXPECT_EQ(size >= whole.dataOffset, FindRestartEntry(Reader(bytes, size), 16, 256, entry)) << size;
    }
}

} // namespace
