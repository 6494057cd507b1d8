#include "exif/exif_thumbnail.h"

#include "exif/exif_data.h"
#include "exif/exif_tags.h"
#include "exif/jpeg_file.h"

bool ReadExifThumbnail(const std::string& path, std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> payload;
    if (ReadExifSegment(path, payload) != 0)
        return false;
    ExifData exif(payload);
    std::int32_t compression = 0;
    if (!exif.Load() || !exif.CheckThumbnail(compression) || compression != 6)
        return false;
    TagValue offset;
    TagValue length;
    exif.GetValue(exif.ThumbnailTags(), exif_tags::JpegInterchangeFormat, offset);
    exif.GetValue(exif.ThumbnailTags(), exif_tags::JpegInterchangeFormatLength, length);
    // Both are unsigned in the file; in 64 bits their sum cannot wrap.
    const std::uint64_t start = ExifData::TiffBase + static_cast<std::uint32_t>(offset.FirstNumber());
    const std::uint64_t size = static_cast<std::uint32_t>(length.FirstNumber());
    if (size == 0 || start + size > payload.size())
        return false;
    jpeg.assign(payload.begin() + static_cast<std::ptrdiff_t>(start),
                payload.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}
