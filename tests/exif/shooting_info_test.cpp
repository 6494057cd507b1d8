/*
 * Builds Exif data in memory, has it read into a ShootingInfo and compares the resulting texts and
 * codes with expected ones. The first two tests go from a layout of tag entries straight to the
 * formatter, and each row picks the value it checks through a getter. The third goes through a
 * file on disk, so that a bad file, header or thumbnail is covered too. The last one passes bytes
 * and holds the result from a file's start against that from the whole file. Each comparison
 * starts from a fresh ShootingInfo.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "exif/exif_tags.h"
#include "exif/shooting_info.h"
#include "jpeg_fixture.h"
#include "loaded_exif.h"

using namespace fixture;
using namespace exif_tags;

namespace {

// Lays the entries out in the given byte order, loads them and formats the result. EXPECT_TRUE
// records a failed load without leaving the function, so the caller still gets a record to
// compare. The tables below pass no IFD0 entries: even Make and Model go into the Exif IFD.
ShootingInfo Fill(bool little, const std::vector<Entry>& exifIfd, const std::vector<Entry>& ifd0 = {}) {
    ExifLayout layout;
    layout.littleEndian = little;
    layout.ifd0 = ifd0;
    layout.exifIfd = exifIfd;
    const auto loaded = Load(layout);
    EXPECT_TRUE(loaded->loaded);
    ShootingInfo info;
    FillShootingInfo(info, loaded->exif);
    return info;
}

using Field = std::function<std::string(const ShootingInfo&)>;

// The getters share one type that returns a text, so rows about different members fit in one
// table.
const Field FNumberField = [](const ShootingInfo& i) { return i.fNumber; };
const Field ExposureField = [](const ShootingInfo& i) { return i.exposureTime; };
const Field BiasField = [](const ShootingInfo& i) { return i.exposureBias; };
const Field FlashField = [](const ShootingInfo& i) { return i.flash; };
const Field FocalField = [](const ShootingInfo& i) { return i.focalLength; };
const Field MaxApertureField = [](const ShootingInfo& i) { return i.maxAperture; };
const Field IsoField = [](const ShootingInfo& i) { return i.isoSpeed; };
const Field DateField = [](const ShootingInfo& i) { return i.dateTimeOriginal; };
const Field MakerField = [](const ShootingInfo& i) { return i.maker; };
const Field ModelField = [](const ShootingInfo& i) { return i.model; };
// Joins both numbers, so that one expected text such as 2816x2112 checks width and height
// together.
const Field SizeField = [](const ShootingInfo& i) {
    return std::to_string(i.pixelWidth) + "x" + std::to_string(i.pixelHeight);
};

} // namespace

// ApertureValue and ShutterSpeedValue are exponents of two: 5/1 gives 2^(5/2) = 5.66, shown as
// 5.7, and 223/32 gives 1/2^6.97, shown as 1/125. Each wins over the plain FNumber or ExposureTime
// when both are present. A missing focal length or maximum aperture counts as 0, hence the texts 0
// and 2^0 = 1, while the other texts stay empty when their tag is missing.
TEST(FillShootingInfo, FormatsEachFieldByItsRule) {
    struct Case {
        const char* name;
        std::vector<Entry> exifIfd;
        Field field;
        std::string expected;
    };
    // Digits alone leave no colon to replace, so all 200 characters must come back unchanged.
    const std::string longDate(200, '7');
    // A bias is cut, not rounded, to two decimals: 2/3 gives +0.66, and 1/1000 keeps its sign as
    // +0, while an exact 0 gives no text. An exposure below one second shows its reciprocal as a
    // whole number, so 8/10 with its 1.25 becomes 1/1. In a date without a slash the first two
    // colons become slashes and those of the time stay.
    const Case cases[] = {
        {"FNumber 28/10", {Rational(FNumber, 28, 10)}, FNumberField, "2.8"},
        {"ApertureValue over FNumber",
         {Rational(ApertureValue, 5, 1), Rational(FNumber, 56, 10)},
         FNumberField,
         "5.7"},
        {"ApertureValue 3/1", {Rational(ApertureValue, 3, 1)}, FNumberField, "2.8"},
        {"present ApertureValue without a rational counts as 0",
         {Short(ApertureValue, 5), Rational(FNumber, 56, 10)},
         FNumberField,
         "1"},
        {"no aperture tag", {}, FNumberField, ""},
        {"ExposureTime 1/125", {Rational(ExposureTime, 1, 125)}, ExposureField, "1/125"},
        {"ExposureTime 1/1", {Rational(ExposureTime, 1, 1)}, ExposureField, "1"},
        {"ExposureTime 2/1", {Rational(ExposureTime, 2, 1)}, ExposureField, "2"},
        {"ExposureTime 8/10", {Rational(ExposureTime, 8, 10)}, ExposureField, "1/1"},
        {"ShutterSpeedValue 223/32", {SRational(ShutterSpeedValue, 223, 32)}, ExposureField, "1/125"},
        {"ShutterSpeedValue over ExposureTime",
         {SRational(ShutterSpeedValue, -1, 1), Rational(ExposureTime, 1, 60)},
         ExposureField,
         "2"},
        {"no exposure tag", {}, ExposureField, ""},
        {"ExposureBiasValue 2/3", {SRational(ExposureBiasValue, 2, 3)}, BiasField, "+0.66EV"},
        {"ExposureBiasValue -1/3", {SRational(ExposureBiasValue, -1, 3)}, BiasField, "-0.33EV"},
        {"ExposureBiasValue 1/1", {SRational(ExposureBiasValue, 1, 1)}, BiasField, "+1EV"},
        {"ExposureBiasValue 0/3", {SRational(ExposureBiasValue, 0, 3)}, BiasField, ""},
        {"ExposureBiasValue 1/1000", {SRational(ExposureBiasValue, 1, 1000)}, BiasField, "+0EV"},
        {"ExposureBiasValue that is no rational", {Short(ExposureBiasValue, 1)}, BiasField, ""},
        {"Flash 1", {Short(Flash, 1)}, FlashField, "On"},
        {"Flash 0", {Short(Flash, 0)}, FlashField, "Off"},
        {"Flash 9", {Short(Flash, 9)}, FlashField, "Off"},
        {"Flash 25", {Short(Flash, 25)}, FlashField, "Off"},
        {"no Flash", {}, FlashField, ""},
        {"FocalLength 5800/1000", {Rational(FocalLength, 5800, 1000)}, FocalField, "5.8"},
        {"FocalLength 7450/1000", {Rational(FocalLength, 7450, 1000)}, FocalField, "7.45"},
        {"no FocalLength", {}, FocalField, "0"},
        {"MaxApertureValue 95/32", {Rational(MaxApertureValue, 95, 32)}, MaxApertureField, "2.8"},
        {"no MaxApertureValue", {}, MaxApertureField, "1"},
        {"ISOSpeedRatings 100", {Short(IsoSpeedRatings, 100)}, IsoField, "100"},
        {"no ISOSpeedRatings", {}, IsoField, ""},
        {"DateTimeOriginal",
         {Ascii(DateTimeOriginal, "2006:05:01 12:34:56")},
         DateField,
         "2006/05/01 12:34:56"},
        {"a date that has a slash is kept",
         {Ascii(DateTimeOriginal, "2006/05:01 12:34:56")},
         DateField,
         "2006/05:01 12:34:56"},
        {"a date with one colon", {Ascii(DateTimeOriginal, "2006:0501")}, DateField, "2006/0501"},
        {"a date longer than a date buffer", {Ascii(DateTimeOriginal, longDate)}, DateField, longDate},
        {"both pixel dimensions",
         {Short(PixelXDimension, 2816), Long(PixelYDimension, 2112)},
         SizeField,
         "2816x2112"},
        {"PixelXDimension alone", {Long(PixelXDimension, 2816)}, SizeField, "0x0"},
        {"Make padded with zero bytes", {Ascii(Make, std::string("Canon\0\0\0", 8))}, MakerField, "Canon"},
        {"Model as UNDEFINED bytes", {Undefined(Model, std::string("E3200\0", 6))}, ModelField, "E3200"},
        {"Model that is a number", {Short(Model, 5)}, ModelField, ""},
    };
    // Each row runs little-endian (II) and big-endian (MM) and must give the same text both times.
    for (bool little : {true, false}) {
        for (const Case& c : cases)
            EXPECT_EQ(c.field(Fill(little, c.exifIfd)), c.expected) << (little ? "II " : "MM ") << c.name;
    }
}

// Covers values whose result is undefined, infinite or too large for an int, where a bare
// conversion to int would be undefined behaviour. The expected texts show them held at the int's
// limits.
TEST(FillShootingInfo, ValuesWithoutAnIntegerGiveDefinedTexts) {
    struct Case {
        const char* name;
        std::vector<Entry> exifIfd;
        Field field;
        std::string expected;
    };
    // An aperture held at the limit reads 2147483647 / 10 = 2.14748e+08 in six significant digits;
    // focal length and bias, kept in hundredths, read 2.14748e+07. For ShutterSpeedValue 40/1 the
    // reciprocal 2^40 exceeds an int, so it stops at 2147483647. With 2000/1 the time 2^-2000 is
    // too small even for a double and becomes 0.
    const Case cases[] = {
        // A rational with a zero denominator has no value and counts as 0.
        {"FNumber 28/0", {Rational(FNumber, 28, 0)}, FNumberField, "0"},
        {"ApertureValue 0/0", {Rational(ApertureValue, 0, 0)}, FNumberField, "1"},
        {"FocalLength 58/0", {Rational(FocalLength, 58, 0)}, FocalField, "0"},
        {"MaxApertureValue 3/0", {Rational(MaxApertureValue, 3, 0)}, MaxApertureField, "1"},
        {"ExposureBiasValue 1/0", {SRational(ExposureBiasValue, 1, 0)}, BiasField, ""},
        // A zero exposure time: its reciprocal is infinite.
        {"ExposureTime 0/1", {Rational(ExposureTime, 0, 1)}, ExposureField, "0"},
        {"ExposureTime 1/0", {Rational(ExposureTime, 1, 0)}, ExposureField, "0"},
        {"ShutterSpeedValue 2000/1", {SRational(ShutterSpeedValue, 2000, 1)}, ExposureField, "0"},
        {"ShutterSpeedValue 40/1", {SRational(ShutterSpeedValue, 40, 1)}, ExposureField, "1/2147483647"},
        {"ShutterSpeedValue -2000/1", {SRational(ShutterSpeedValue, -2000, 1)}, ExposureField, "2147483647"},
        {"ApertureValue 2^31-1", {SRational(ApertureValue, INT_MAX, 1)}, FNumberField, "2.14748e+08"},
        {"FNumber -2^31", {SRational(FNumber, INT_MIN, 1)}, FNumberField, "-2.14748e+08"},
        {"FocalLength 2^31-1", {Rational(FocalLength, INT_MAX, 1)}, FocalField, "2.14748e+07"},
        {"ExposureBiasValue 2^31-1", {SRational(ExposureBiasValue, INT_MAX, 1)}, BiasField, "+2.14748e+07EV"},
        // A tag read for its number that holds several values shows the first.
        {"Flash with two values", {Values(Flash, 3, {1, 0})}, FlashField, "On"},
        {"ISOSpeedRatings with two values", {Values(IsoSpeedRatings, 3, {200, 400})}, IsoField, "200"},
        {"pixel dimensions with two values each",
         {Values(PixelXDimension, 4, {640, 1}), Values(PixelYDimension, 3, {480, 2})},
         SizeField,
         "640x480"},
    };
    for (bool little : {true, false}) {
        for (const Case& c : cases)
            EXPECT_EQ(c.field(Fill(little, c.exifIfd)), c.expected) << (little ? "II " : "MM ") << c.name;
    }
}

// Pairs each result code with its error text and with how much of the record was filled: 0 is
// success, 1 a thumbnail that is not JPEG, and the negative codes are failures.
TEST(ReadShootingInfo, ResultCodesAndErrorTexts) {
    const std::vector<Entry> typical = {Rational(FocalLength, 5800, 1000), Rational(FNumber, 28, 10)};
    // Makes a JPEG whose IFD0 names the maker. Passing std::nullopt leaves out IFD1, and
    // withPointer = false leaves out the Exif IFD, so each row can drop one part of an otherwise
    // complete file.
    const auto camera = [&](std::optional<std::vector<Entry>> ifd1, bool withPointer = true) {
        ExifLayout layout;
        layout.ifd0 = {Ascii(Make, "Maker")};
        if (withPointer)
            layout.exifIfd = typical;
        else
            layout.exifIfd.reset();
        layout.ifd1 = std::move(ifd1);
        return CameraJpeg(ExifPayload(layout));
    };
    // The Exif data here is in place but comes second, after a JFIF segment. The row expects -3,
    // so only the first segment counts.
    const Bytes jfif =
        Concat({{0xFF, 0xD8}, Segment(0xE0, Text("JFIF")), Segment(0xE1, ExifPayload(ExifLayout{}))});
    struct Case {
        const char* name;
        // std::nullopt means that no file is written at all, unlike an empty Bytes, which gives a
        // file of length zero. Both end in -1.
        std::optional<Bytes> file;
        int result;
        std::string errorText;
        std::string maker;
        // Stays 0 when the thumbnail check fails, even in the row whose IFD1 does hold a
        // Compression of 6.
        std::int32_t compression;
    };
    const std::string internal = "Internal error. [Could not set parameter(s)]";
    const Case cases[] = {
        {"JPEG thumbnail", camera(JpegThumbnailIfd()), 0, "", "Maker", 6},
        {"uncompressed thumbnail", camera(std::vector<Entry>{Short(Compression, 1)}), 1,
         "does not include JPEG thumbnail data.", "Maker", 1},
        {"missing file", std::nullopt, -1, "Fail to open file.", "", 0},
        {"empty file", Bytes{}, -1, "Fail to open file.", "", 0},
        {"not a JPEG", Text("BM"), -2, "Invalid header.", "", 0},
        {"JFIF with Exif in its second segment", jfif, -3, "has no Exif data.", "", 0},
        {"XMP in the first segment",
         Concat({{0xFF, 0xD8}, Segment(0xE1, Text("http://ns.adobe.com/xap/1.0/"))}), -4, internal, "", 0},
        {"no Exif IFD pointer", camera(JpegThumbnailIfd(), false), -4, internal, "", 0},
        // The record is filled before the thumbnail check fails.
        {"no IFD1", camera(std::nullopt), -4, internal, "Maker", 0},
        {"JPEG thumbnail without its length", camera(std::vector<Entry>{Short(Compression, 6), Long(513, 1)}),
         -4, internal, "Maker", 0},
    };
    for (const Case& c : cases) {
        const std::string path = c.file ? WriteFile("info.jpg", *c.file) : TempPath("does_not_exist.jpg");
        ShootingInfo info;
        EXPECT_EQ(ReadShootingInfo(info, path), c.result) << c.name;
        EXPECT_EQ(info.errorText, c.errorText) << c.name;
        EXPECT_EQ(info.maker, c.maker) << c.name;
        EXPECT_EQ(info.compression, c.compression) << c.name;
        // A maker in the expected record means the formatter has run, so the other texts must be
        // there as well, even in rows that end in -4.
        if (!c.maker.empty()) {
            EXPECT_EQ(info.focalLength, "5.8") << c.name;
            EXPECT_EQ(info.fNumber, "2.8") << c.name;
        }
    }
}

// Guards the promise behind ShootingInfoBytes: a caller may read just that many bytes of a file
// and lose nothing.
TEST(ShootingInfoOfBytes, AFilesFirstShootingInfoBytesGiveWhatTheWholeFileGives) {
    // The largest Exif segment a file can hold, its Exif IFD (written last) pushed to the segment's very
    // end by a long description in IFD0, and a camera's segment, each before a picture's worth of bytes.
    const auto withDescription = [](size_t length) {
        ExifLayout layout = CameraLayout(true);
        layout.ifd0.push_back(Ascii(0x010E, std::string(length, 'd')));
        return ExifPayload(layout);
    };
    // Measures a short layout first, since each further character of the description adds one
    // byte. Were shortLength 1300, the description would need 1000 + 65533 - 1300 = 65233
    // characters. The limit is 65535 - 2 because a JPEG segment's 16-bit length counts its own two
    // bytes.
    const size_t shortLength = withDescription(1000).size();
    const Bytes largest = withDescription(1000 + (65535 - 2) - shortLength);
    // Stops the test if the size did not grow byte for byte, as the case would then no longer be
    // the largest segment.
    ASSERT_EQ(largest.size(), 65535u - 2);
    struct Case {
        const char* name;
        Bytes payload;
    } cases[] = {{"a camera's segment", ExifPayload(CameraLayout(false))}, {"the largest segment", largest}};
    for (const Case& c : cases) {
        const Bytes file = Concat({CameraJpeg(c.payload), Bytes(200000, 0x5A)});
        const std::string bytes(file.begin(), file.end());
        // Without this the start could be the whole file, and the comparison would prove nothing.
        ASSERT_GT(bytes.size(), ShootingInfoBytes) << c.name;
        ShootingInfo whole;
        ShootingInfo start;
        EXPECT_EQ(ShootingInfoOfBytes(start, std::string_view(bytes).substr(0, ShootingInfoBytes)),
                  ShootingInfoOfBytes(whole, bytes))
            << c.name;
        EXPECT_EQ(start.dateTimeOriginal, whole.dateTimeOriginal) << c.name;
        // Two empty dates would also be equal, so the date must be shown to have been read.
        EXPECT_FALSE(start.dateTimeOriginal.empty()) << c.name;
        EXPECT_EQ(start.maker, whole.maker) << c.name;
        EXPECT_EQ(start.compression, whole.compression) << c.name;
    }
}
