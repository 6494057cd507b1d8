#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "decode/decoded_picture.h"
#include "decode/jpeg_decode.h"

// One picture file as it is on the disk now, at the size it is to be shown. The file's size and
// last-write time belong to it, so that a file replaced after it was decoded is never taken for
// the picture decoded from it.
struct PictureRequest {
    std::string path;
    std::uint64_t fileSize = 0;
    std::uint64_t writeTime = 0;
    // Where it is to be shown: the size of the box it is fitted into and its turn in degrees, from
    // which the decoder picks the scale.
    int boxWidth = 0;
    int boxHeight = 0;
    int rotation = 0;

    bool operator==(const PictureRequest& other) const {
        return path == other.path && fileSize == other.fileSize && writeTime == other.writeTime &&
               boxWidth == other.boxWidth && boxHeight == other.boxHeight && rotation == other.rotation;
    }
    bool operator!=(const PictureRequest& other) const { return !(*this == other); }
    // The same file as it was: the full size does not depend on where the picture is shown.
    bool SameFile(const PictureRequest& other) const {
        return path == other.path && fileSize == other.fileSize && writeTime == other.writeTime;
    }
};

// Decodes the picture a request names as run says; null when it cannot or was abandoned. It is called
// on the window thread and on the read-ahead worker alike, so it reads only what the request holds.
using DecodeFunction = std::function<std::shared_ptr<const DecodedPicture>(const PictureRequest&, const JpegDecodeRun&)>;

// Decodes the picture a request names at its full size, three bytes a pixel; null when it cannot.
using FullDecodeFunction = std::function<std::shared_ptr<const DecodedBgrPicture>(const PictureRequest&)>;
