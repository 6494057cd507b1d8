#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// Pictures and folders for the finishing tests: camera-like JPEG files with a shooting date, and a
// catalogue of them.
namespace fixture {

// A small camera JPEG whose Exif data carries the shooting date (as the camera writes it, such as
// "2013:06:13 09:05:00"; empty for none) and a JPEG thumbnail; with a thumbnail that is not a JPEG
// when jpegThumbnail is false. tag makes pictures of one date differ in their bytes.
std::string CameraPicture(const std::string& shootingDate, const std::string& tag, bool jpegThumbnail = true);

// A catalogue of the given paths in their order; selected lists the indexes of the selected pictures.
void FillCatalogue(ImageCatalogue& catalogue, const std::vector<std::string>& paths, const std::vector<int>& selected);

} // namespace fixture
