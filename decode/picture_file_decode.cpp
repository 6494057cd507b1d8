#include "decode/picture_file_decode.h"

#include <cstdint>

#include "decode/jpeg_decode.h"
#include "platform/file_stream.h"

namespace {

const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }

// Below this many pixels in the file a second thread's start and the codes it reads twice cost about
// what it saves.
constexpr long long SharedRowsPixelMinimum = 2LL * 1000 * 1000;

} // namespace

int ShownScaleEighths(int fullWidth, int fullHeight, const ShownArea& area) {
    const Rect drawn = FitTurnedPicture(area.box, fullWidth, fullHeight, area.rotation);
    return ChooseScaleEighths(fullWidth, fullHeight, drawn.right - drawn.left, drawn.bottom - drawn.top);
}

int DecodeForShownArea(const std::uint8_t* data, std::size_t size, const ShownArea& area, DecodedPicture& picture,
                       const JpegDecodeRun& run) {
    picture = DecodedPicture();
    int width = 0;
    int height = 0;
    const int result = ReadJpegSize(data, size, width, height);
    if (result != JpegDecodeOk)
        return result;
    JpegDecodeRun chosen = run;
    if (static_cast<long long>(width) * height < SharedRowsPixelMinimum)
        chosen.threads = 1;
    return DecodeJpeg(data, size, ShownScaleEighths(width, height, area), JpegShownPixelLimit, picture, chosen);
}

int DecodePictureFile(const std::string& path, const ShownArea& area, DecodedPicture& picture,
                      const JpegDecodeRun& run) {
    picture = DecodedPicture();
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return JpegDecodeUnreadable;
    return DecodeForShownArea(Bytes(bytes), bytes.size(), area, picture, run);
}

int DecodePictureFileInFull(const std::string& path, DecodedBgrPicture& picture) {
    picture = DecodedBgrPicture();
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return JpegDecodeUnreadable;
    return DecodeJpegInFullBgr(Bytes(bytes), bytes.size(), JpegFullPixelLimit, picture);
}
