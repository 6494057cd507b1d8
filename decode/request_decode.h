#pragma once

#include <memory>

#include "decode/picture_request.h"

// The decode the picture reader is given: the file at the scale its request's box and turn need.
// Null when the file is gone, no JPEG (the holder then hands it to the platform's decoder on the
// window thread), refused or abandoned. With run's buffers the pixels are taken from them, and given
// back once the last one holding the picture lets it go.
std::shared_ptr<const DecodedPicture> DecodeRequestedPicture(const PictureRequest& request, const JpegDecodeRun& run);

// The file at its full size, for zooming in on it: null when it is gone, no JPEG or refused.
std::shared_ptr<const DecodedBgrPicture> DecodeRequestedPictureInFull(const PictureRequest& request);
