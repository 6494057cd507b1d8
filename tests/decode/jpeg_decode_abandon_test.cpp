#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "platform/file_stream.h"

// Decodes whose rows are shared between two threads, and decodes given up midway, against the same
// file decoded whole by one thread. The textured files (tests/data/jpeg/make-textured-fixtures.sh)
// differ from row to row, so that a row out of place or missing shows.
namespace {

std::string ReadFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/jpeg/" + name, bytes)) << name;
    return bytes;
}

const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

JpegDecodeRun Threads(int threads) {
    JpegDecodeRun run;
    run.threads = threads;
    return run;
}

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

// One scan each (with and without restart markers, every subsampling, grey, arithmetic coding,
// YCCK), and a progressive file, which keeps to one thread.
const char* const texturedFiles[] = {
    "textured_444.jpg",     "textured_422.jpg",        "textured_420.jpg",
    "textured_440.jpg",     "textured_gray.jpg",       "textured_restart.jpg",
    "textured_arithmetic.jpg", "textured_ycck.jpg", "textured_progressive.jpg",
};

TEST(SharedRows, GiveTheOneThreadPixelsForEveryKindAndScale) {
    for (const char* file : texturedFiles) {
        const std::string bytes = ReadFixture(file);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            DecodedPicture alone;
            DecodedPicture shared;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, alone));
            ASSERT_EQ(JpegDecodeOk,
                      DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, shared, Threads(2)));
            EXPECT_TRUE(SamePixels(shared, alone)) << file << " at " << eighths << "/8";
        }
    }
}

// A file that ends early or declares more rows than it holds: the lower part finds no rows of its
// own, and the picture is what one thread makes of it, grey below the data.
TEST(SharedRows, GiveTheOneThreadPixelsForFilesShortOfData) {
    for (const char* file : {"cut_short.jpg", "bomb_20000.jpg"}) {
        const std::string bytes = ReadFixture(file);
        for (int eighths : {1, 8}) {
            DecodedPicture alone;
            DecodedPicture shared;
            const int result = DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegShownPixelLimit, alone);
            EXPECT_EQ(result, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegShownPixelLimit, shared, Threads(2)))
                << file << " at " << eighths << "/8";
            if (result == JpegDecodeOk) {
                EXPECT_FALSE(alone.complete) << file;
                EXPECT_TRUE(SamePixels(shared, alone)) << file << " at " << eighths << "/8";
            }
        }
    }
}

// A camera-sized picture shown in a window: big enough for both threads.
TEST(SharedRows, GiveTheOneThreadPixelsForACameraSizedPictureInAWindow) {
    const std::string bytes = ReadFixture("cjpeg_8000x6000.jpg");
    ShownArea area;
    area.box = {0, 0, 1920, 1080};
    DecodedPicture alone;
    DecodedPicture shared;
    ASSERT_EQ(JpegDecodeOk, DecodeForShownArea(Bytes(bytes), bytes.size(), area, alone));
    ASSERT_EQ(JpegDecodeOk, DecodeForShownArea(Bytes(bytes), bytes.size(), area, shared, Threads(2)));
    EXPECT_EQ(alone.scaleEighths, 2);
    EXPECT_TRUE(SamePixels(shared, alone));
}

// Counts the checks of a decode and, as a flag once set stays set, answers true from the one numbered
// stopAt on.
struct StopAt {
    explicit StopAt(int at) : stopAt(at) {}
    JpegDecodeRun Run(int threads) {
        JpegDecodeRun run;
        run.threads = threads;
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
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, whole, never.Run(1)));
        const int checks = never.checks;
        ASSERT_GT(checks, 1) << file;
        for (int at : {0, checks - 1}) {
            StopAt stop(at);
            DecodedPicture picture;
            EXPECT_EQ(JpegDecodeAbandoned,
                      DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture, stop.Run(1)))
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

// With the rows shared, whichever thread checks first gives up both.
TEST(AbandonedDecode, GivesUpBothThreadsOfASharedDecode) {
    const std::string bytes = ReadFixture("textured_420.jpg");
    StopAt stop(0);
    DecodedPicture picture;
    EXPECT_EQ(JpegDecodeAbandoned,
              DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture, stop.Run(2)));
    EXPECT_EQ(picture.pixels.capacity(), 0u);
}

} // namespace
