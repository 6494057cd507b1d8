#include <cstdint>

#include "decode/jpeg_decode.h"
#include "input_file.h"

namespace {

bool IsResultCode(int result) {
    return result == JpegDecodeOk || result == JpegDecodeNotJpeg || result == JpegDecodeRefused ||
           result == JpegDecodeTooLarge;
}

void ExpectSize(const DecodedSize& picture, int fullWidth, int fullHeight) {
    fuzz::Expect(picture.fullWidth == fullWidth && picture.fullHeight == fullHeight, "the head's size kept");
    fuzz::Expect(picture.width == (fullWidth * picture.scaleEighths + 7) / 8 &&
                     picture.height == (fullHeight * picture.scaleEighths + 7) / 8,
                 "the library's scaled size");
}

void ExpectWhole(const DecodedPicture& picture, int fullWidth, int fullHeight) {
    ExpectSize(picture, fullWidth, fullHeight);
    fuzz::Expect(picture.pixels.size() == static_cast<std::size_t>(picture.width) * picture.height,
                 "one pixel for each of width x height");
}

void ExpectWhole(const DecodedBgrPicture& picture, int fullWidth, int fullHeight) {
    ExpectSize(picture, fullWidth, fullHeight);
    fuzz::Expect(picture.bytes.size() == picture.RowBytes() * static_cast<std::size_t>(picture.height),
                 "one padded row for each row");
}

} // namespace

// The decode of every picture the program shows: at the scale for a small frame, and in full when
// the head declares a picture small enough to decode quickly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int fullWidth = 0;
    int fullHeight = 0;
    const int headResult = ReadJpegSize(data, size, fullWidth, fullHeight);
    fuzz::Expect(IsResultCode(headResult) && headResult != JpegDecodeTooLarge, "head result code");

    DecodedPicture shown;
    const int eighths = headResult == JpegDecodeOk ? ChooseScaleEighths(fullWidth, fullHeight, 64, 48) : 1;
    const int result = DecodeJpeg(data, size, eighths, JpegShownPixelLimit, shown);
    fuzz::Expect(IsResultCode(result), "decode result code");
    fuzz::Expect((result == JpegDecodeNotJpeg) == (headResult == JpegDecodeNotJpeg), "no JPEG told apart alike");
    fuzz::Expect(headResult == JpegDecodeOk || result == headResult, "a refused head refuses the decode");
    if (result == JpegDecodeOk)
        ExpectWhole(shown, fullWidth, fullHeight);
    else
        fuzz::Expect(shown.pixels.empty() && shown.width == 0, "a refused picture left empty");

    // The rows shared with a second thread, as the picture the user waits for is decoded: the same
    // result and the same pixels, whatever the file holds.
    DecodedPicture shared;
    JpegDecodeRun bothThreads;
    bothThreads.threads = 2;
    fuzz::Expect(DecodeJpeg(data, size, eighths, JpegShownPixelLimit, shared, bothThreads) == result,
                 "shared rows give the one-thread result");
    fuzz::Expect(shared.pixels == shown.pixels && shared.complete == shown.complete,
                 "shared rows give the one-thread pixels");

    if (headResult == JpegDecodeOk && static_cast<long long>(fullWidth) * fullHeight <= 1024 * 1024) {
        DecodedBgrPicture full;
        if (DecodeJpegInFullBgr(data, size, JpegFullPixelLimit, full) == JpegDecodeOk)
            ExpectWhole(full, fullWidth, fullHeight);
    }
    return 0;
}
