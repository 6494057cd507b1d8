#include <charconv>

#include "view/marking/point_file.h"

namespace {

// std::to_chars never consults the locale, so a program running under a locale with a decimal comma
// still writes the "." that readers of point files expect; with a precision it rounds like "%.*f".
void AppendFixed(std::string& text, double value, int decimals) {
    char digits[400];
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, decimals);
    text.append(digits, result.ptr);
}

void AppendLine(std::string& text, double value, int decimals) {
    AppendFixed(text, value, decimals);
    text += "\r\n";
}

} // namespace

std::string PointFileText(const double pupil1[2], const double pupil2[2], double pd, const std::string& pdSetting) {
    std::string text = point_file::Title;
    text += "\r\n";
    AppendLine(text, pupil1[0], 15);
    AppendLine(text, pupil1[1], 15);
    AppendLine(text, pupil2[0], 15);
    AppendLine(text, pupil2[1], 15);
    if (pd != 0.0) {
        AppendLine(text, pd, 1);
    } else {
        text += pdSetting;
        text += "\r\n";
    }
    return text;
}
