#include "decode/picture_file_decode.h"

#include <cstdint>

#include "decode/jpeg_decode.h"

namespace {

// Below this many pixels in the file a second thread's start and the codes it reads twice cost about
// what it saves.
constexpr long long SharedRowsPixelMinimum = 2LL * 1000 * 1000;
// Below this many decoded pixels (a 640x480 picture) a thread to grey the picture's memory ahead of
// the rows costs more than it saves: measured under Wine, such a picture came 0.2 ms later with it.
constexpr long long GreyAheadPixelMinimum = 500LL * 1000;

JpegDecodeRun ForShownPicture(const JpegDecodeRun& run) {
    JpegDecodeRun chosen = run;
    chosen.sharedRowsPixelMinimum = SharedRowsPixelMinimum;
    chosen.greyAheadPixelMinimum = GreyAheadPixelMinimum;
    return chosen;
}

} // namespace

int ShownScaleEighths(int fullWidth, int fullHeight, const ShownArea& area) {
    const Rect drawn = FitTurnedPicture(area.box, fullWidth, fullHeight, area.rotation);
    return ChooseScaleEighths(fullWidth, fullHeight, drawn.right - drawn.left, drawn.bottom - drawn.top);
}

int DecodeForShownArea(const std::uint8_t* data, std::size_t size, const ShownArea& area, DecodedPicture& picture,
                       const JpegDecodeRun& run) {
    const JpegScaleChoice scaleFor = [&area](int width, int height) { return ShownScaleEighths(width, height, area); };
    return DecodeJpegAtChosenScale(data, size, scaleFor, JpegShownPixelLimit, picture, ForShownPicture(run));
}

// The head read for the scale and the decode come from one open of the file: a second open and read
// of its first piece cost a millisecond or more on a camera card.
int DecodePictureFile(const std::string& path, const ShownArea& area, DecodedPicture& picture,
                      const JpegDecodeRun& run) {
    const JpegScaleChoice scaleFor = [&area](int width, int height) { return ShownScaleEighths(width, height, area); };
    return DecodeJpegFileAtChosenScale(path, scaleFor, JpegShownPixelLimit, picture, ForShownPicture(run));
}

int DecodePictureFileInFull(const std::string& path, DecodedBgrPicture& picture) {
    return DecodeJpegFileInFullBgr(path, JpegFullPixelLimit, picture);
}
