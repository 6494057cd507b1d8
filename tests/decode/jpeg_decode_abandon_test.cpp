#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "decode/jpeg_decode.h"
#include "platform/file_stream.h"

// Decodes given up midway, and the decode of the same file after them. The textured files
// (tests/data/jpeg/make-textured-fixtures.sh) differ from row to row, so that a row out of place or
// missing shows.
namespace {

std::string ReadFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/jpeg/" + name, bytes)) << name;
    return bytes;
}

const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

// The same picture, pixel for pixel; otherwise the first row that differs.
::testing::AssertionResult SamePixels(const DecodedPicture& seen, const DecodedPicture& expected) {
    if (seen.width != expected.width || seen.height != expected.height || seen.complete != expected.complete)
        return ::testing::AssertionFailure() << "size " << seen.width << "x" << seen.height << " complete "
                                             << seen.complete << ", expected " << expected.width << "x"
                                             << expected.height << " complete " << expected.complete;
    const std::size_t width = static_cast<std::size_t>(expected.width);
    for (int row = 0; row < expected.height; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * width;
        if (std::memcmp(&seen.pixels[first], &expected.pixels[first], width * sizeof(std::uint32_t)) != 0)
            return ::testing::AssertionFailure() << "row " << row << " of " << expected.height << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Counts the checks of a decode and, as a flag once set stays set, answers true from the one numbered
// stopAt on.
struct StopAt {
    explicit StopAt(int at) : stopAt(at) {}
    JpegDecodeRun Run() {
        JpegDecodeRun run;
        run.abandoned = [this] { return checks++ >= stopAt; };
        return run;
    }
    std::atomic<int> checks{0};
    const int stopAt;
};

// Given up at the first check or the last (before the last rows): nothing is kept, the memory the
// picture had is released, and the next decode of the same bytes is whole.
TEST(AbandonedDecode, LeavesNothingAndTheNextDecodeIsWhole) {
    for (const char* file : {"textured_420.jpg", "textured_progressive.jpg", "textured_ycck.jpg"}) {
        const std::string bytes = ReadFixture(file);
        DecodedPicture whole;
        StopAt never(1 << 30);
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, whole, never.Run()));
        const int checks = never.checks;
        ASSERT_GT(checks, 1) << file;
        for (int at : {0, checks - 1}) {
            StopAt stop(at);
            DecodedPicture picture;
            EXPECT_EQ(JpegDecodeAbandoned,
                      DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture, stop.Run()))
                << file << " check " << at;
            EXPECT_EQ(stop.checks, at + 1) << file;
            EXPECT_EQ(picture.width, 0) << file;
            EXPECT_EQ(picture.pixels.capacity(), 0u) << file << " check " << at;
            DecodedPicture again;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, again));
            EXPECT_TRUE(SamePixels(again, whole)) << file;
        }
    }
}

} // namespace
