#pragma once

#include <string>

#include "catalogue/image_catalogue.h"

// The standard point file that goes with a marked picture: its name is the picture's file name with
// ".pos" appended, and it holds six lines, each ending with CR LF: the title, u and v of the first
// point, u and v of the second (image coordinates, "%.15f"), and the interpupillary distance.
namespace point_file {

inline constexpr const char* Extension = ".pos";
inline constexpr const char* Title = "Standard Point Information File";

} // namespace point_file

// The file's text. A distance of 0 means none was entered: then pdSetting, the "pd" setting as the
// settings file holds it, stands on the last line unchanged. Numbers always use "." as the decimal
// point, whatever the locale.
std::string PointFileText(const double pupil1[2], const double pupil2[2], double pd, const std::string& pdSetting);

// Writes the point file of entry to filePath whole or not at all: an existing file there is replaced
// only by a complete one. false when nothing was written.
bool WritePointFile(const std::string& filePath, const ImageEntry& entry, const std::string& pdSetting);

// Visits the selected pictures in catalogue order and gives each marked one its point file; unmarked
// ones are skipped. With noCopy the point file goes beside the picture; otherwise the picture is copied
// into destinationFolder with its point file beside the copy, replacing files of their names, as a
// pair: when either cannot take its place (a copy that fails, a file held open by another program),
// the destination keeps both earlier files as they were, so that no point file claims a picture it
// was not made for. current ends on the last selected picture, or 0 when none is selected. Returns 0.
int ExportMarkedImages(ImageCatalogue& catalogue, const std::string& destinationFolder, bool noCopy,
                       const std::string& pdSetting);
