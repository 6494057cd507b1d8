#include "decode/request_decode.h"

#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "decode/warm_buffers.h"

std::shared_ptr<const DecodedPicture> DecodeRequestedPicture(const PictureRequest& request, const JpegDecodeRun& run) {
    ShownArea area;
    area.box = {0, 0, request.boxWidth, request.boxHeight};
    area.rotation = request.rotation;
    auto picture = run.buffers ? run.buffers->NewPicture() : std::make_shared<DecodedPicture>();
    if (DecodePictureFile(request.path, area, *picture, run) != JpegDecodeOk)
        return nullptr;
    return picture;
}

std::shared_ptr<const DecodedBgrPicture> DecodeRequestedPictureInFull(const PictureRequest& request) {
    auto picture = std::make_shared<DecodedBgrPicture>();
    if (DecodePictureFileInFull(request.path, *picture) != JpegDecodeOk)
        return nullptr;
    return picture;
}
