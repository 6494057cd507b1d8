#include "decode/picture_file_decode.h"

#include <cstdint>

#include "decode/jpeg_decode.h"

namespace {

// Below this many pixels in the file a second thread's start and the codes it reads twice cost about
// what it saves.
constexpr long long SharedRowsPixelMinimum = 2LL * 1000 * 1000;

// The run for a picture of width x height: one thread for one too small to gain from a second.
JpegDecodeRun ForPictureOf(int width, int height, const JpegDecodeRun& run) {
    JpegDecodeRun chosen = run;
    if (static_cast<long long>(width) * height < SharedRowsPixelMinimum)
        chosen.threads = 1;
    return chosen;
}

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
    return DecodeJpeg(data, size, ShownScaleEighths(width, height, area), JpegShownPixelLimit, picture,
                      ForPictureOf(width, height, run));
}

int DecodePictureFile(const std::string& path, const ShownArea& area, DecodedPicture& picture,
                      const JpegDecodeRun& run) {
    picture = DecodedPicture();
    int width = 0;
    int height = 0;
    const int result = ReadJpegFileSize(path, width, height);
    if (result != JpegDecodeOk)
        return result;
    return DecodeJpegFile(path, ShownScaleEighths(width, height, area), JpegShownPixelLimit, picture,
                          ForPictureOf(width, height, run));
}

int DecodePictureFileInFull(const std::string& path, DecodedBgrPicture& picture) {
    return DecodeJpegFileInFullBgr(path, JpegFullPixelLimit, picture);
}
