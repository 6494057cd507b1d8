#include "memory_card.h"

#include <gtest/gtest.h>

#include "../catalogue/catalogue_fixture.h"
#include "../exif/jpeg_fixture.h"
#include "exif/exif_tags.h"
#include "tests/support/picture_fixture.h"

const std::vector<CardPicture>& StandardCard() {
    static const std::vector<CardPicture> card = {
        {"IMG_0001.JPG", "2024:05:01 09:00:00", 64, 48, true},
        {"IMG_0002.JPG", "2024:05:01 09:05:00", 64, 48, true},
        {"IMG_0003.JPG", nullptr, 64, 48, true},
        {"IMG_0004.JPG", "2024:05:01 09:15:00", 0, 0, false},
        {"IMG_0005.JPG", "2024:06:02 14:30:00", 48, 64, true},
        {"IMG_0006.JPG", "2024:07:03 18:45:00", 64, 48, true},
    };
    return card;
}

bool WritePicture(const std::string& path, const char* shot, int width, int height) {
    if (!WriteQuadrantJpeg(path, width, height, DistinctQuadrants))
        return false;
    if (!shot)
        return true;
    // The camera's Exif segment goes directly behind SOI, where cameras put it; the encoder's own
    // segments follow.
    fixture::ExifLayout layout;
    layout.ifd0 = {fixture::Ascii(0x010F, "TESTMAKER"), fixture::Ascii(0x0110, "TESTCAM"),
                   fixture::Ascii(0x0132, shot)};
    layout.exifIfd = std::vector<fixture::Entry>{fixture::Ascii(exif_tags::DateTimeOriginal, shot)};
    // A camera's file describes its JPEG thumbnail in IFD1; only such files count as camera pictures
    // when they are filed by shooting date.
    layout.ifd1 = fixture::JpegThumbnailIfd();
    const fixture::Bytes app1 = fixture::Segment(0xE1, fixture::ExifPayload(layout));
    const std::string encoded = fixture::ReadBytes(path);
    if (encoded.size() < 2)
        return false;
    std::string bytes = encoded.substr(0, 2);
    bytes.append(app1.begin(), app1.end());
    bytes += encoded.substr(2);
    fixture::WriteBytes(path, bytes);
    return true;
}

void WriteCard(const std::string& folder, const std::vector<CardPicture>& pictures) {
    fixture::MakeFolder(folder);
    int minute = 0;
    for (const CardPicture& picture : pictures) {
        const std::string path = folder + "\\" + picture.name;
        if (picture.decodable)
            ASSERT_TRUE(WritePicture(path, picture.shot, picture.width, picture.height)) << path;
        else
            fixture::WriteBytes(path, "this file only carries the name of a picture");
        fixture::SetMinuteOffset(path, minute++);
    }
}
