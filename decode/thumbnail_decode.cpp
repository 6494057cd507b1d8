#include "decode/thumbnail_decode.h"

#include <vector>

#include "decode/jpeg_decode.h"
#include "exif/exif_thumbnail.h"
#include "exif/jpeg_file.h"

namespace {

// Exif thumbnails are 160x120 by the standard; some cameras make them larger, none this large. A
// thumbnail that claims more is no thumbnail to decode.
constexpr long long ThumbnailPixelLimit = 640 * 480;

} // namespace

std::shared_ptr<const DecodedPicture> DecodeThumbnail(const std::string& path) {
    std::vector<std::uint8_t> jpeg;
    if (!ReadExifThumbnail(path, jpeg))
        return nullptr;
    auto picture = std::make_shared<DecodedPicture>();
    if (DecodeJpeg(jpeg.data(), jpeg.size(), 8, ThumbnailPixelLimit, *picture) != JpegDecodeOk)
        return nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (ReadJpegFrameSize(path, width, height) == 0 && width > 0 && height > 0) {
        picture->fullWidth = width;
        picture->fullHeight = height;
    }
    // Below every scale of the picture itself, so that nothing takes it for a decode of the picture.
    picture->scaleEighths = 1;
    return picture;
}
