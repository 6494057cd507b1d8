#include <cstdint>
#include <string>
#include <vector>

#include "exif/exif_data.h"
#include "exif/exif_tags.h"
#include "exif/jpeg_file.h"
#include "exif/shooting_info.h"
#include "input_file.h"

// A file's head through the Exif reader the way "撮影情報" and the date folders use it: the segment,
// the load, every tag the reader registers in both tables, the thumbnail check and the record, and
// then the whole read in one call, which must come to the same result.

namespace {

using namespace exif_tags;

const std::int32_t MainTags[] = {ExifIfdPointer,    Make,    Model,         DateTimeOriginal, PixelXDimension,
                                 PixelYDimension,   FNumber, ApertureValue, ExposureTime,     ShutterSpeedValue,
                                 ExposureBiasValue, Flash,   FocalLength,   MaxApertureValue, IsoSpeedRatings};
const std::int32_t ThumbnailTags[] = {Compression, JpegInterchangeFormat, JpegInterchangeFormatLength};

void CheckValue(const TagValue& value) {
    if (value.width == 1) {
        fuzz::Expect(value.bytes.size() == static_cast<std::size_t>(value.count), "a text holds count bytes");
        fuzz::Expect(value.elements.empty(), "a text holds no integers");
    } else if (value.width == 4) {
        fuzz::Expect(value.elements.size() == static_cast<std::size_t>(value.count),
                     "several integers are count elements");
        fuzz::Expect(value.count != 1, "a single integer is held in number");
        fuzz::Expect(value.bytes.empty(), "integers hold no text");
    } else {
        fuzz::Expect(false, "an extracted value has width 1 or 4");
    }
}

void ExtractAll(const ExifData& exif, const TagTable& table, const std::int32_t* tags, std::size_t count) {
    // One value reused across the tags, as a caller may do, and a fresh one for each.
    TagValue reused;
    for (std::size_t i = 0; i < count; ++i) {
        if (exif.GetValue(table, tags[i], reused))
            CheckValue(reused);
        TagValue fresh;
        if (exif.GetValue(table, tags[i], fresh))
            CheckValue(fresh);
    }
}

bool SameRecord(const ShootingInfo& a, const ShootingInfo& b) {
    return a.maker == b.maker && a.model == b.model && a.dateTimeOriginal == b.dateTimeOriginal &&
           a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight && a.fNumber == b.fNumber &&
           a.exposureTime == b.exposureTime && a.exposureBias == b.exposureBias && a.flash == b.flash &&
           a.focalLength == b.focalLength && a.maxAperture == b.maxAperture && a.isoSpeed == b.isoSpeed;
}

void CheckTexts(const ShootingInfo& info) {
    for (const std::string* text : {&info.maker, &info.model, &info.dateTimeOriginal})
        fuzz::Expect(text->find('\0') == std::string::npos, "a text field ends at its first zero byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInputFile(data, size);

    std::vector<std::uint8_t> payload;
    const int segment = ReadExifSegment(path, payload);
    fuzz::Expect(segment == 0 || segment == -1 || segment == -2 || segment == -3, "segment result code");
    fuzz::Expect((segment == -1) == (size == 0), "-1 exactly for an empty file");
    int expected = segment;
    ShootingInfo stepwise;
    if (segment == 0) {
        // The length field's bytes past the end of a short file count as 0, like the rest.
        const auto head = [&](std::size_t i) { return i < size ? static_cast<std::size_t>(data[i]) : 0; };
        const std::size_t length = head(4) << 8 | head(5);
        fuzz::Expect(payload.size() == (length >= 2 ? length - 2 : 0), "payload of the segment's length");
        ExifData exif(payload);
        if (!exif.Load()) {
            expected = -4;
        } else {
            ExtractAll(exif, exif.MainTags(), MainTags, sizeof MainTags / sizeof MainTags[0]);
            ExtractAll(exif, exif.ThumbnailTags(), ThumbnailTags, sizeof ThumbnailTags / sizeof ThumbnailTags[0]);
            FillShootingInfo(stepwise, exif);
            CheckTexts(stepwise);
            std::int32_t compression = 0;
            if (!exif.CheckThumbnail(compression))
                expected = -4;
            else
                expected = compression == 6 ? 0 : 1;
        }
    }

    ShootingInfo info;
    const int result = ReadShootingInfo(info, path);
    fuzz::Expect(result == expected, "the whole read agrees with its steps");
    fuzz::Expect(result == 0 || !info.errorText.empty(), "every failure has its text");
    // Every failure after the load leaves the fields filled so far, so the records agree on every path.
    fuzz::Expect(SameRecord(info, stepwise), "the whole read fills the same record");
    return 0;
}
