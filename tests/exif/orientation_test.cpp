#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exif/exif_tags.h"
#include "exif/orientation.h"
#include "jpeg_fixture.h"

using namespace fixture;

namespace {

Bytes CameraFileWith(std::vector<Entry> ifd0Extra, bool littleEndian = true) {
    ExifLayout layout = CameraLayout(littleEndian);
    for (const Entry& entry : ifd0Extra)
        layout.ifd0.push_back(entry);
    return CameraJpeg(ExifPayload(layout));
}

Bytes WithOrientation(std::int64_t value, bool littleEndian = true) {
    return CameraFileWith({Short(exif_tags::Orientation, value)}, littleEndian);
}

// A camera file cut inside IFD0, before the entry that holds its Orientation.
Bytes CutInsideIfd0() {
    ExifLayout layout = CameraLayout(true);
    layout.ifd0.push_back(Short(exif_tags::Orientation, 6));
    Bytes payload = ExifPayload(layout);
    // "Exif", pads and TIFF header (14 bytes), the count, and the first entry of IFD0.
    payload.resize(14 + 2 + 12 + 4);
    return Concat({{0xFF, 0xD8}, Segment(0xE1, payload)});
}

} // namespace

TEST(Orientation, EachValueGivesTheTurnThatShowsThePictureUpright) {
    struct Case {
        const char* name;
        Bytes file;
        int orientation;
        int rotation;
    };
    ExifLayout ifd0Alone;
    ifd0Alone.ifd0 = {Short(exif_tags::Orientation, 6)};
    ifd0Alone.exifIfd.reset();
    ExifLayout badByteOrder = CameraLayout(true);
    badByteOrder.ifd0.push_back(Short(exif_tags::Orientation, 6));
    Bytes badOrderPayload = ExifPayload(badByteOrder);
    badOrderPayload[6] = 'X';
    const Case cases[] = {
        {"1: upright already", WithOrientation(1), 1, 0},
        {"3: half a turn", WithOrientation(3), 3, 180},
        {"6: a quarter turn clockwise", WithOrientation(6), 6, -90},
        {"8: a quarter turn anticlockwise", WithOrientation(8), 8, 90},
        {"6, big-endian", WithOrientation(6, false), 6, -90},
        {"8, big-endian", WithOrientation(8, false), 8, 90},
        {"2: mirrored", WithOrientation(2), 2, 0},
        {"4: mirrored", WithOrientation(4), 4, 0},
        {"5: mirrored and turned", WithOrientation(5), 5, 0},
        {"7: mirrored and turned", WithOrientation(7), 7, 0},
        {"9: no such value", WithOrientation(9), 9, 0},
        {"no Orientation", CameraFileWith({}), 0, 0},
        {"IFD0 alone, without an Exif IFD", CameraJpeg(ExifPayload(ifd0Alone)), 6, -90},
        {"head cut inside IFD0", CutInsideIfd0(), 0, 0},
        {"a byte-order mark that is none", CameraJpeg(badOrderPayload), 0, 0},
        {"JFIF segment first", Concat({{0xFF, 0xD8}, Segment(0xE0, Text("JFIF")), Segment(0xE1, {})}), 0, 0},
        {"no JPEG", Text("not a picture"), 0, 0},
        {"empty file", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile("orientation.jpg", c.file);
        const int orientation = ReadOrientation(path);
        EXPECT_EQ(orientation, c.orientation);
        EXPECT_EQ(UprightRotation(orientation), c.rotation);
    }
    EXPECT_EQ(ReadOrientation(TempPath("no such picture.jpg")), 0);
    // A whole picture saved with IFD0 alone (see tests/data/README.md).
    EXPECT_EQ(ReadOrientation(std::string(TEST_DATA_DIR) + "/orientation_f1.jpg"), 1);
}
