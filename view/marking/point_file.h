#pragma once

#include <string>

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
