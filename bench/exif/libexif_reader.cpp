#include "libexif_reader.h"

#ifdef BENCH_WITH_LIBEXIF
#include <libexif/exif-data.h>

namespace {

const ExifTag ShootingTags[] = {EXIF_TAG_MAKE,
                                EXIF_TAG_MODEL,
                                EXIF_TAG_DATE_TIME_ORIGINAL,
                                EXIF_TAG_PIXEL_X_DIMENSION,
                                EXIF_TAG_PIXEL_Y_DIMENSION,
                                EXIF_TAG_FNUMBER,
                                EXIF_TAG_APERTURE_VALUE,
                                EXIF_TAG_EXPOSURE_TIME,
                                EXIF_TAG_SHUTTER_SPEED_VALUE,
                                EXIF_TAG_EXPOSURE_BIAS_VALUE,
                                EXIF_TAG_FLASH,
                                EXIF_TAG_FOCAL_LENGTH,
                                EXIF_TAG_MAX_APERTURE_VALUE,
                                EXIF_TAG_ISO_SPEED_RATINGS};

// A tag the file lacks gives an empty string, which adds 0 to the length in ReadWithLibexif and
// leaves a gap between the bars in LibexifSummary.
std::string Text(ExifData* data, ExifTag tag) {
    ExifEntry* entry = exif_data_get_entry(data, tag);
    if (!entry)
        return {};
    // The library ends the text within the size it is given, so a value longer than 127 characters
    // is cut.
    char text[128] = {};
    exif_entry_get_value(entry, text, sizeof text);
    return text;
}

} // namespace

bool LibexifAvailable() {
    return true;
}
const char* LibexifVersion() {
    return BENCH_LIBEXIF_VERSION;
}

// Returns -1 when no data could be loaded, which stays distinct from the 0 of a file that has none
// of the tags.
long ReadWithLibexif(const std::string& file) {
    ExifData* data = exif_data_new_from_file(file.c_str());
    if (!data)
        return -1;
    long length = 0;
    for (ExifTag tag : ShootingTags)
        length += static_cast<long>(Text(data, tag).size());
    exif_data_unref(data);
    return length;
}

std::string LibexifSummary(const std::string& file) {
    ExifData* data = exif_data_new_from_file(file.c_str());
    if (!data)
        return "(no data)";
    const std::string summary = Text(data, EXIF_TAG_MODEL) + " | " + Text(data, EXIF_TAG_DATE_TIME_ORIGINAL) +
                                " | " + Text(data, EXIF_TAG_FOCAL_LENGTH) + " | " +
                                Text(data, EXIF_TAG_FNUMBER) + " | " + Text(data, EXIF_TAG_EXPOSURE_TIME) +
                                " | ISO " + Text(data, EXIF_TAG_ISO_SPEED_RATINGS);
    // The texts are already copied into summary, so releasing the data and its entries here leaves
    // nothing pointing into them.
    exif_data_unref(data);
    return summary;
}

#else

bool LibexifAvailable() {
    return false;
}
const char* LibexifVersion() {
    return "";
}
long ReadWithLibexif(const std::string&) {
    return 0;
}
std::string LibexifSummary(const std::string&) {
    return {};
}

#endif
