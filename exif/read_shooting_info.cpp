#include "exif/exif_data.h"
#include "exif/jpeg_file.h"
#include "exif/shooting_info.h"

namespace {
const char* const FileErrorTexts[] = {"Fail to open file.", "Invalid header.", "has no Exif data."};
const char* const InternalErrorText = "Internal error. [Could not set parameter(s)]";

int ShootingInfoOfSegment(ShootingInfo& info, int segment, const std::vector<std::uint8_t>& payload) {
    if (segment < 0) {
        info.errorText = FileErrorTexts[-segment - 1];
        return segment;
    }

    ExifData exifData(payload);
    if (!exifData.Load()) {
        info.errorText = InternalErrorText;
        return -4;
    }
    FillShootingInfo(info, exifData);

    std::int32_t compression = 0;
    if (!exifData.CheckThumbnail(compression)) {
        info.errorText = InternalErrorText;
        return -4;
    }
    info.compression = compression;
    if (compression != 6) {
        info.errorText = "does not include JPEG thumbnail data.";
        return 1;
    }
    return 0;
}

} // namespace

int ReadShootingInfo(ShootingInfo& info, const std::string& path) {
    std::vector<std::uint8_t> payload;
    const int segment = ReadExifSegment(path, payload);
    return ShootingInfoOfSegment(info, segment, payload);
}

int ShootingInfoOfBytes(ShootingInfo& info, std::string_view file) {
    std::vector<std::uint8_t> payload;
    const int segment = ExifSegmentOfBytes(file, payload);
    return ShootingInfoOfSegment(info, segment, payload);
}
