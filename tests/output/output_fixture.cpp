/*
 * Builds the bytes of a JPEG with chosen Exif tags in memory, and fills a catalogue from a list of
 * paths.
 */
#include "output_fixture.h"

#include <algorithm>
#include <utility>

#include "tests/exif/jpeg_fixture.h"

namespace fixture {

std::string CameraPicture(const std::string& shootingDate, const std::string& tag, bool jpegThumbnail) {
    ExifLayout layout;
    layout.ifd0 = {Ascii(271, "Maker"), Ascii(305, tag)};
    // An empty date leaves the Exif IFD out altogether, rather than writing a date tag with no
    // text.
    if (!shootingDate.empty())
        layout.exifIfd = std::vector<Entry>{Ascii(36867, shootingDate)};
    layout.ifd1 = jpegThumbnail ? JpegThumbnailIfd() : std::vector<Entry>{Short(259, 1)};
    const Bytes bytes = CameraJpeg(ExifPayload(layout));
    return std::string(bytes.begin(), bytes.end());
}

void FillCatalogue(ImageCatalogue& catalogue, const std::vector<std::string>& paths, const std::vector<int>& selected) {
    std::vector<ImageEntry> pictures;
    for (const std::string& path : paths)
        pictures.emplace_back().SetPath(path);
    catalogue.Fill(std::move(pictures));
    // Each index must lie from 0 to paths.size() - 1, since operator[] does not check it.
    for (const int index : selected)
        catalogue.entries[static_cast<size_t>(index)].selected = 1;
}

} // namespace fixture
