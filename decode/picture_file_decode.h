#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/fit_rect.h"
#include "decode/decoded_picture.h"
#include "decode/jpeg_decode.h"

// Decoding a picture file for the view, from plain values: safe on any thread, one call per file.

// Where the picture will be drawn: the box it is fitted into and its rotation in degrees, as painting
// lays it out.
struct ShownArea {
    Rect box;
    int rotation = 0;
};

// The scale in eighths at which a fullWidth x fullHeight picture covers the rectangle it is drawn
// into inside area.
int ShownScaleEighths(int fullWidth, int fullHeight, const ShownArea& area);

// Decodes size bytes at the scale for area within JpegShownPixelLimit (JpegDecodeResult), as run
// says; a picture too small to gain from a second thread keeps to one.
int DecodeForShownArea(const std::uint8_t* data, std::size_t size, const ShownArea& area, DecodedPicture& picture,
                       const JpegDecodeRun& run = JpegDecodeRun());

// Decodes the file at the scale for area, the size read from the same open as the decode
// (JpegDecodeResult; JpegDecodeUnreadable when the file cannot be read; JpegDecodeNotJpeg leaves it to
// another decoder).
int DecodePictureFile(const std::string& path, const ShownArea& area, DecodedPicture& picture,
                      const JpegDecodeRun& run = JpegDecodeRun());

// Reads the file and decodes it at full size within JpegFullPixelLimit, three bytes a pixel, for the
// magnifier.
int DecodePictureFileInFull(const std::string& path, DecodedBgrPicture& picture);
