#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "input_file.h"
#include "view/marking/point_file.h"

namespace {

// The number a line holds, read back; false when the line is no fixed-point number.
bool ReadNumber(std::string_view line, double& value) {
    const std::from_chars_result result =
        std::from_chars(line.data(), line.data() + line.size(), value, std::chars_format::fixed);
    return result.ec == std::errc() && result.ptr == line.data() + line.size();
}

// A line written from value with the given decimals reads back as value, give or take half a unit of
// the last decimal; not-a-number and the infinities read back as themselves.
void ExpectNumberLine(std::string_view line, double value, double halfUnit) {
    double read = 0.0;
    fuzz::Expect(ReadNumber(line, read), "a number line holds one number and nothing else");
    if (std::isnan(value)) {
        fuzz::Expect(std::isnan(read), "not-a-number reads back as such");
        return;
    }
    if (std::isinf(value)) {
        fuzz::Expect(read == value, "an infinity reads back as itself");
        return;
    }
    fuzz::Expect(std::fabs(read - value) <= halfUnit * (1.0 + 1e-9) + std::fabs(value) * 1e-15,
                 "a number line reads back as its value");
}

} // namespace

// The point file of a marked picture: the input's first 40 bytes are the two points and the distance
// as raw doubles (any bit pattern, so not-a-number, infinities and the extremes included), the rest
// is the "pd" setting's text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double numbers[5] = {};
    const std::size_t numberBytes = std::min(size, sizeof(numbers));
    std::memcpy(numbers, data, numberBytes);
    const std::string pdSetting(reinterpret_cast<const char*>(data) + numberBytes, size - numberBytes);
    const double pupil1[2] = {numbers[0], numbers[1]};
    const double pupil2[2] = {numbers[2], numbers[3]};
    const double pd = numbers[4];

    const std::string text = PointFileText(pupil1, pupil2, pd, pdSetting);
    std::string_view rest = text;
    std::string_view lines[6];
    for (std::string_view& line : lines) {
        const size_t end = rest.find("\r\n");
        fuzz::Expect(end != std::string_view::npos, "every line ends with CR LF");
        line = rest.substr(0, end);
        rest.remove_prefix(end + 2);
    }
    const bool settingIsOneLine = pdSetting.find_first_of("\r\n") == std::string::npos;
    fuzz::Expect(!settingIsOneLine || rest.empty(), "six lines and nothing after them");
    fuzz::Expect(lines[0] == point_file::Title, "the title comes first");
    ExpectNumberLine(lines[1], pupil1[0], 0.5e-15);
    ExpectNumberLine(lines[2], pupil1[1], 0.5e-15);
    ExpectNumberLine(lines[3], pupil2[0], 0.5e-15);
    ExpectNumberLine(lines[4], pupil2[1], 0.5e-15);
    if (pd != 0.0)
        ExpectNumberLine(lines[5], pd, 0.05);
    else if (settingIsOneLine)
        fuzz::Expect(lines[5] == pdSetting, "without a distance the setting stands as stored");
    return 0;
}
