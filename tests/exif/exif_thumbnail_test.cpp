#include <gtest/gtest.h>

#include "exif/exif_thumbnail.h"
#include "jpeg_fixture.h"

namespace {

using fixture::Bytes;

// A camera file whose IFD1 points at thumbnail bytes appended to the Exif segment, with the offset and
// the length changed as a case says.
struct ThumbnailCase {
    const char* name;
    std::int64_t compression;
    // Added to the true offset and length; the length replaced outright when set.
    std::int64_t offsetChange;
    std::int64_t lengthChange;
    bool found;
};

std::string WriteCameraFile(const ThumbnailCase& c, const Bytes& thumbnail, bool littleEndian) {
    fixture::ExifLayout layout = fixture::CameraLayout(littleEndian);
    // The payload keeps its size whatever the two numbers are: measure it once, then point behind it.
    const std::size_t tiffEnd = fixture::ExifPayload(layout).size() - 6;
    layout.ifd1 = std::vector<fixture::Entry>{
        fixture::Short(259, c.compression), fixture::Long(513, static_cast<std::int64_t>(tiffEnd) + c.offsetChange),
        fixture::Long(514, static_cast<std::int64_t>(thumbnail.size()) + c.lengthChange)};
    Bytes payload = fixture::ExifPayload(layout);
    payload.insert(payload.end(), thumbnail.begin(), thumbnail.end());
    return fixture::WriteFile(std::string(c.name) + (littleEndian ? "_le.jpg" : "_be.jpg"),
                              fixture::CameraJpeg(payload));
}

TEST(ExifThumbnail, ReadsTheThumbnailOnlyWhenItLiesWholeInTheSegment) {
    const Bytes thumbnail = {0xFF, 0xD8, 1, 2, 3, 4, 5, 0xFF, 0xD9};
    const ThumbnailCase cases[] = {
        {"whole", 6, 0, 0, true},
        {"shorter than the bytes behind it", 6, 0, -4, true},
        {"one byte past the end", 6, 0, 1, false},
        {"starts one byte late", 6, 1, 0, false},
        {"empty", 6, 0, -9, false},
        {"offset beyond 2 GB", 6, 0x7FFFFF00, 0, false},
        {"offset with the top bit set", 6, 0x80000000, 0, false},
        {"not JPEG compressed", 1, 0, 0, false},
    };
    for (bool littleEndian : {true, false}) {
        for (const ThumbnailCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (littleEndian ? " little endian" : " big endian"));
            std::vector<std::uint8_t> read;
            ASSERT_EQ(ReadExifThumbnail(WriteCameraFile(c, thumbnail, littleEndian), read), c.found);
            if (!c.found)
                continue;
            const Bytes expected(thumbnail.begin(), thumbnail.end() + c.lengthChange);
            EXPECT_EQ(read, expected);
        }
    }
}

TEST(ExifThumbnail, AFileWithoutExifOrWithoutIfd1HasNone) {
    fixture::ExifLayout layout = fixture::CameraLayout(true);
    layout.ifd1.reset();
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(
        ReadExifThumbnail(fixture::WriteFile("no_ifd1.jpg", fixture::CameraJpeg(fixture::ExifPayload(layout))), read));
    EXPECT_FALSE(ReadExifThumbnail(fixture::WriteFile("no_exif.jpg", {0xFF, 0xD8, 0xFF, 0xD9}), read));
    EXPECT_FALSE(ReadExifThumbnail(fixture::TempPath("missing.jpg"), read));
}

} // namespace
