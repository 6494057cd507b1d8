#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The JPEG thumbnail that IFD1 of the file's Exif data points at, as its bytes; false when the file
// has no Exif data, no JPEG thumbnail, or one that does not lie whole inside the Exif segment.
bool ReadExifThumbnail(const std::string& path, std::vector<std::uint8_t>& jpeg);
