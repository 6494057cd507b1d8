#include "exif/orientation.h"

#include <cstdint>
#include <vector>

#include "exif/exif_data.h"
#include "exif/exif_tags.h"
#include "exif/jpeg_file.h"

int ReadOrientation(const std::string& path) {
    std::vector<std::uint8_t> payload;
    if (ReadExifSegment(path, payload) != 0)
        return 0;
    ExifData exifData(payload);
    // Orientation lies in IFD0, which a picture saved by an editor may carry without an Exif IFD: the
    // one lack that fails the load after IFD0 is read. A head that fails before leaves no entry.
    exifData.Load();
    TagValue orientation;
    if (!exifData.GetValue(exifData.MainTags(), exif_tags::Orientation, orientation) || orientation.width != 4)
        return 0;
    return orientation.FirstNumber();
}

int UprightRotation(int orientation) {
    switch (orientation) {
    case 3:
        return 180;
    case 6:
        return -90;
    case 8:
        return 90;
    default:
        return 0;
    }
}
