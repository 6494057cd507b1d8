#pragma once

#include <memory>
#include <string>

#include "decode/decoded_picture.h"

// The picture's Exif thumbnail, decoded to stand in for the picture while it is not: its pixels are
// the thumbnail's, its full size the picture's own (from the frame header, or the thumbnail's when
// the header is out of reach), so that it is laid out where the picture will be. Null when the file
// has no thumbnail that decodes.
std::shared_ptr<const DecodedPicture> DecodeThumbnail(const std::string& path);
