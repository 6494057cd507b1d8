#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "platform/file_stream.h"

// Files made by real encoders (tests/data/jpeg/make-fixtures.sh): four flat quarters, red, green,
// blue and yellow, unless the case says otherwise.
namespace {

struct Colour {
    int red, green, blue;
};

constexpr Colour Red{200, 40, 40};
constexpr Colour Green{40, 160, 60};
constexpr Colour Blue{50, 70, 200};
constexpr Colour Yellow{230, 220, 120};
constexpr Colour Grey{128, 128, 128};

std::string FixturePath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

std::string ReadFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(FixturePath(name), bytes)) << name;
    return bytes;
}

ShownArea AreaOf(int width, int height, int rotation) {
    ShownArea area;
    area.box = {0, 0, width, height};
    area.rotation = rotation;
    return area;
}

const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

Colour PixelAt(const DecodedPicture& picture, int x, int y) {
    const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

Colour PixelAt(const DecodedBgrPicture& picture, int x, int y) {
    const std::uint8_t* pixel = picture.bytes.data() + static_cast<std::size_t>(y) * picture.RowBytes() + x * 3;
    return {pixel[2], pixel[1], pixel[0]};
}

// Lossy coding and chroma subsampling move flat colours by a few steps.
::testing::AssertionResult IsNear(const Colour& seen, const Colour& expected) {
    if (std::abs(seen.red - expected.red) <= 6 && std::abs(seen.green - expected.green) <= 6 &&
        std::abs(seen.blue - expected.blue) <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "seen (" << seen.red << ", " << seen.green << ", " << seen.blue
                                         << "), expected (" << expected.red << ", " << expected.green << ", "
                                         << expected.blue << ")";
}

Colour GreyLevel(int level) { return {level, level, level}; }

struct EncoderCase {
    const char* file;
    // The colours in the middle of the top left, top right, bottom left and bottom right quarters.
    Colour quarters[4];
};

const EncoderCase encoderCases[] = {
    {"jpeg/cjpeg_420.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_444.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_422.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_440.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_411.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_progressive.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_restart.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_arithmetic.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_arithmetic_progressive.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/cjpeg_optimized.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/magick_baseline.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/magick_progressive.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/magick_ycck.jpg", {Red, Green, Blue, Yellow}},
    {"jpeg/pillow_cmyk.jpg", {Red, Green, Blue, Yellow}},
    // Grey levels by each encoder's own weighting of red, green and blue.
    {"jpeg/cjpeg_gray.jpg", {GreyLevel(88), GreyLevel(113), GreyLevel(79), GreyLevel(212)}},
    {"jpeg/magick_gray.jpg", {GreyLevel(74), GreyLevel(127), GreyLevel(75), GreyLevel(215)}},
};

TEST(JpegDecode, EveryEncoderKindDecodesAtEveryScaleWithItsColours) {
    for (const EncoderCase& test : encoderCases) {
        const std::string bytes = ReadFixture(test.file);
        for (int eighths : {8, 3, 1}) {
            SCOPED_TRACE(std::string(test.file) + " at " + std::to_string(eighths) + "/8");
            DecodedPicture picture;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, picture));
            // The library rounds a scaled size up.
            EXPECT_EQ((128 * eighths + 7) / 8, picture.width);
            EXPECT_EQ((96 * eighths + 7) / 8, picture.height);
            EXPECT_EQ(128, picture.fullWidth);
            EXPECT_EQ(96, picture.fullHeight);
            EXPECT_EQ(eighths, picture.scaleEighths);
            EXPECT_TRUE(picture.complete);
            ASSERT_EQ(static_cast<std::size_t>(picture.width) * picture.height, picture.pixels.size());
            const int w = picture.width, h = picture.height;
            EXPECT_TRUE(IsNear(PixelAt(picture, w / 4, h / 4), test.quarters[0]));
            EXPECT_TRUE(IsNear(PixelAt(picture, 3 * w / 4, h / 4), test.quarters[1]));
            EXPECT_TRUE(IsNear(PixelAt(picture, w / 4, 3 * h / 4), test.quarters[2]));
            EXPECT_TRUE(IsNear(PixelAt(picture, 3 * w / 4, 3 * h / 4), test.quarters[3]));
        }
    }
}

TEST(JpegDecode, FullPictureInThreeBytesHasTheColoursOfTheFourByteDecode) {
    struct Case {
        const char* file;
        int width, height;
        // Each row padded to a multiple of four bytes, as a DIB's rows are.
        std::size_t rowBytes;
    };
    // Colour, CMYK, YCCK and grayscale take different colour conversions; an odd width ends its rows
    // in padding; a file cut short leaves grey rows.
    const Case cases[] = {
        {"jpeg/cjpeg_420.jpg", 128, 96, 384},
        {"jpeg/cjpeg_progressive.jpg", 128, 96, 384},
        {"jpeg/pillow_cmyk.jpg", 128, 96, 384},
        {"jpeg/magick_ycck.jpg", 128, 96, 384},
        {"jpeg/cjpeg_gray.jpg", 128, 96, 384},
        {"jpeg/magick_gray.jpg", 128, 96, 384},
        {"jpeg/cut_short.jpg", 128, 96, 384},
        {"jpeg/cjpeg_101x75.jpg", 101, 75, 304},
        {"jpeg/pillow_cmyk_101x75.jpg", 101, 75, 304},
        {"jpeg/magick_ycck_101x75.jpg", 101, 75, 304},
        {"jpeg/cjpeg_gray_101x75.jpg", 101, 75, 304},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        const std::string bytes = ReadFixture(test.file);
        DecodedPicture bgrx;
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, bgrx));
        DecodedBgrPicture bgr;
        ASSERT_EQ(JpegDecodeOk, DecodeJpegInFullBgr(Bytes(bytes), bytes.size(), JpegFullPixelLimit, bgr));
        EXPECT_EQ(test.width, bgr.width);
        EXPECT_EQ(test.height, bgr.height);
        EXPECT_EQ(test.width, bgr.fullWidth);
        EXPECT_EQ(test.height, bgr.fullHeight);
        EXPECT_EQ(8, bgr.scaleEighths);
        EXPECT_EQ(bgrx.complete, bgr.complete);
        ASSERT_EQ(test.rowBytes, bgr.RowBytes());
        ASSERT_EQ(test.rowBytes * test.height, bgr.bytes.size());
        int differing = 0;
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x) {
                const Colour wide = PixelAt(bgrx, x, y);
                const Colour narrow = PixelAt(bgr, x, y);
                if (wide.red != narrow.red || wide.green != narrow.green || wide.blue != narrow.blue)
                    ++differing;
            }
        EXPECT_EQ(0, differing);
    }
}

TEST(JpegDecode, ExifFirstCameraFileDecodes) {
    // A real camera library's file, Exif segment first: a black "F" shape on white, 40x80.
    const std::string bytes = ReadFixture("orientation_f1.jpg");
    DecodedPicture picture;
    ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture));
    EXPECT_EQ(40, picture.width);
    EXPECT_EQ(80, picture.height);
    EXPECT_TRUE(IsNear(PixelAt(picture, 2, 2), GreyLevel(0)));
    EXPECT_TRUE(IsNear(PixelAt(picture, 22, 12), GreyLevel(255)));
}

TEST(JpegDecode, BigPictureDecodesAtTheShownScaleAndInFull) {
    const std::string path = FixturePath("jpeg/cjpeg_8000x6000.jpg");
    const std::string bytes = ReadFixture("jpeg/cjpeg_8000x6000.jpg");
    int width = 0, height = 0;
    ASSERT_EQ(JpegDecodeOk, ReadJpegSize(Bytes(bytes), bytes.size(), width, height));
    EXPECT_EQ(8000, width);
    EXPECT_EQ(6000, height);

    // In a box of 2000x1000 the picture is drawn 1333x1000: a quarter covers it.
    DecodedPicture shown;
    ASSERT_EQ(JpegDecodeOk, DecodePictureFile(path, AreaOf(2000, 1000, 0), shown));
    EXPECT_EQ(2, shown.scaleEighths);
    EXPECT_EQ(2000, shown.width);
    EXPECT_EQ(1500, shown.height);
    EXPECT_TRUE(IsNear(PixelAt(shown, 1500, 1125), Yellow));
    // Turned, it is fitted into a square of 1000 and drawn 1000x750: an eighth covers it.
    ASSERT_EQ(JpegDecodeOk, DecodePictureFile(path, AreaOf(2000, 1000, 90), shown));
    EXPECT_EQ(1, shown.scaleEighths);
    EXPECT_EQ(1000, shown.width);
    EXPECT_EQ(750, shown.height);

    DecodedBgrPicture full;
    ASSERT_EQ(JpegDecodeOk, DecodePictureFileInFull(path, full));
    EXPECT_EQ(8000, full.width);
    EXPECT_EQ(6000, full.height);
    EXPECT_TRUE(IsNear(PixelAt(full, 2000, 1500), Red));
    EXPECT_TRUE(IsNear(PixelAt(full, 6000, 4500), Yellow));
}

TEST(JpegDecode, FileCutShortShowsItsTopRowsAndGreyBelow) {
    const std::string bytes = ReadFixture("jpeg/cut_short.jpg");
    DecodedPicture picture;
    ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture));
    EXPECT_EQ(128, picture.width);
    EXPECT_EQ(96, picture.height);
    EXPECT_FALSE(picture.complete);
    EXPECT_TRUE(IsNear(PixelAt(picture, 32, 8), Red));
    EXPECT_TRUE(IsNear(PixelAt(picture, 96, 8), Green));
    const Colour bottom = PixelAt(picture, 32, 90);
    EXPECT_EQ(Grey.red, bottom.red);
    EXPECT_EQ(Grey.green, bottom.green);
    EXPECT_EQ(Grey.blue, bottom.blue);
}

TEST(JpegDecode, BombsAreLimitedOrStopWhereTheirDataEnds) {
    DecodedPicture picture;
    // 50000x50000 is beyond the shown limit even at 1/8 and beyond the full limit: nothing decoded.
    EXPECT_EQ(JpegDecodeTooLarge,
              DecodePictureFile(FixturePath("jpeg/bomb_50000.jpg"), AreaOf(1920, 1080, 0), picture));
    EXPECT_TRUE(picture.pixels.empty());
    DecodedBgrPicture full;
    EXPECT_EQ(JpegDecodeTooLarge, DecodePictureFileInFull(FixturePath("jpeg/bomb_50000.jpg"), full));
    EXPECT_TRUE(full.bytes.empty());

    // 20000x20000 fits at 1/8; its few bytes give the top rows and the decode stops there.
    ASSERT_EQ(JpegDecodeOk, DecodePictureFile(FixturePath("jpeg/bomb_20000.jpg"), AreaOf(1920, 1080, 0), picture));
    EXPECT_EQ(1, picture.scaleEighths);
    EXPECT_EQ(2500, picture.width);
    EXPECT_EQ(2500, picture.height);
    EXPECT_FALSE(picture.complete);
    const Colour bottom = PixelAt(picture, 1250, 2400);
    EXPECT_EQ(Grey.red, bottom.red);

    // A progressive file keeps all its coefficients: 50000x50000 needs gigabytes, beyond the budget.
    const std::string progressive = ReadFixture("jpeg/bomb_progressive.jpg");
    EXPECT_EQ(JpegDecodeRefused, DecodeJpeg(Bytes(progressive), progressive.size(), 1, JpegFullPixelLimit, picture));
    EXPECT_TRUE(picture.pixels.empty());
}

TEST(JpegDecode, WhatIsNoJpegOrBrokenIsToldApart) {
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    const std::string headOnly = ReadFixture("canon_sd600_ii.jpg");
    const Case cases[] = {
        {"empty", "", JpegDecodeNotJpeg},
        {"one byte", std::string("\xFF", 1), JpegDecodeNotJpeg},
        {"a bitmap", std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), JpegDecodeNotJpeg},
        {"SOI alone", std::string("\xFF\xD8", 2), JpegDecodeRefused},
        {"SOI then garbage", std::string("\xFF\xD8\x12\x34\x56\x78\x9A\xBC", 8), JpegDecodeRefused},
        {"a camera head without its picture", headOnly, JpegDecodeRefused},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DecodedPicture picture;
        picture.width = 5;
        picture.pixels.assign(3, 0);
        EXPECT_EQ(test.result, DecodeJpeg(Bytes(test.bytes), test.bytes.size(), 8, JpegFullPixelLimit, picture));
        EXPECT_EQ(0, picture.width);
        EXPECT_TRUE(picture.pixels.empty());
        int width = 0, height = 0;
        EXPECT_EQ(test.result, ReadJpegSize(Bytes(test.bytes), test.bytes.size(), width, height));
        // The same bytes read from a file in pieces.
        const std::string path = ::testing::TempDir() + "told_apart.jpg";
        {
            platform::FilePtr file = platform::OpenFile(path, "wb");
            ASSERT_TRUE(file);
            ASSERT_EQ(std::fwrite(test.bytes.data(), 1, test.bytes.size(), file.get()), test.bytes.size());
        }
        EXPECT_EQ(test.result, DecodeJpegFile(path, 8, JpegFullPixelLimit, picture));
        EXPECT_TRUE(picture.pixels.empty());
        EXPECT_EQ(test.result, ReadJpegFileSize(path, width, height));
    }
    DecodedPicture picture;
    EXPECT_EQ(JpegDecodeUnreadable, DecodePictureFile(FixturePath("jpeg/none.jpg"), AreaOf(640, 480, 0), picture));
    DecodedBgrPicture full;
    EXPECT_EQ(JpegDecodeUnreadable, DecodePictureFileInFull(FixturePath("jpeg/none.jpg"), full));
}

TEST(JpegDecode, ScaleIsTheSmallestThatCoversTheDrawnSize) {
    struct Case {
        int fullWidth, fullHeight, coverWidth, coverHeight, eighths;
    };
    const Case cases[] = {
        {6000, 4000, 750, 500, 1}, // exactly an eighth
        {6000, 4000, 751, 500, 2}, // one pixel more needs the next scale
        {6000, 4000, 1500, 1000, 2},
        {6000, 4000, 1620, 1080, 3}, // a maximized full HD window
        {6000, 4000, 4000, 2667, 6}, // a turned picture's height runs along the width
        {6000, 4000, 6000, 4000, 8},
        {640, 480, 1620, 1215, 8}, // a small picture is drawn larger than it is
        {13, 9, 2, 2, 1},          // scaled sizes are rounded up: 13/8 -> 2, 9/8 -> 2
        {13, 9, 3, 2, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.coverWidth) + "x" + std::to_string(test.coverHeight));
        EXPECT_EQ(test.eighths, ChooseScaleEighths(test.fullWidth, test.fullHeight, test.coverWidth, test.coverHeight));
    }
}

} // namespace
