#include <cmath>
#include <cstdint>
#include <cstdio>

#include "exif/exif_data.h"
#include "exif/exif_tags.h"
#include "exif/shooting_info.h"

namespace {

// Converting a double outside the int range (or NaN) to int is undefined; rationals from a file
// reach such values (a huge APEX exponent, a zero exposure time), so the conversions saturate.
std::int32_t TruncateToInt(double x) {
    if (std::isnan(x))
        return 0;
    if (x >= 2147483647.0)
        return INT32_MAX;
    if (x <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(x);
}

std::int32_t Nearest(double x) {
    return TruncateToInt(x + 0.5);
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Format(const char* format, std::int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

class MainTagReader {
public:
    explicit MainTagReader(const ExifData& data) : exifData(data) {}

    bool Present(std::int32_t tag) const {
        TagValue value;
        return exifData.GetValue(exifData.MainTags(), tag, value);
    }

    bool Text(std::int32_t tag, std::string& text) const {
        TagValue value;
        if (!exifData.GetValue(exifData.MainTags(), tag, value) || value.width != 1)
            return false;
        // Make and Model are often padded with zero bytes.
        text = value.bytes.c_str();
        return true;
    }

    bool Number(std::int32_t tag, std::int32_t& number) const {
        TagValue value;
        if (!exifData.GetValue(exifData.MainTags(), tag, value) || value.width != 4)
            return false;
        number = value.FirstNumber();
        return true;
    }

    // False when the tag holds no rational, or one with a zero denominator, which has no value.
    bool Rational(std::int32_t tag, double& rational) const {
        TagValue value;
        if (!exifData.GetValue(exifData.MainTags(), tag, value) || value.width != 4 ||
            value.elements.size() < 2)
            return false;
        if (value.elements[1] == 0)
            return false;
        rational = static_cast<double>(value.elements[0]) / static_cast<double>(value.elements[1]);
        return true;
    }

    // A present tag without a usable rational counts as 0.
    double RationalOrZero(std::int32_t tag) const {
        double rational = 0.0;
        return Rational(tag, rational) ? rational : 0.0;
    }

private:
    const ExifData& exifData;
};

// APEX aperture value to F-number.
double ApexAperture(double value) {
    return std::pow(std::sqrt(2.0), value);
}

std::string OneDecimal(double x) {
    return Format("%g", Nearest(x * 10) * 0.1);
}

void ChangeDateSeparators(std::string& date) {
    if (date.find('/') != std::string::npos)
        return;
    for (int replaced = 0; replaced < 2; ++replaced) {
        const std::size_t colon = date.find(':');
        if (colon == std::string::npos)
            return;
        date[colon] = '/';
    }
}

std::string ExposureTimeText(double reciprocal) {
    // A zero exposure time has an infinite reciprocal, which no integer can show.
    if (std::isinf(reciprocal))
        return "0";
    if (reciprocal > 1)
        return Format("1/%d", Nearest(reciprocal));
    return Format("%d", Nearest(1 / reciprocal));
}

} // namespace

void FillShootingInfo(ShootingInfo& info, const ExifData& exifData) {
    using namespace exif_tags;
    const MainTagReader tags(exifData);

    tags.Text(Make, info.maker);
    tags.Text(Model, info.model);

    std::int32_t width = 0;
    std::int32_t height = 0;
    if (tags.Number(PixelXDimension, width) && tags.Number(PixelYDimension, height)) {
        info.pixelWidth = width;
        info.pixelHeight = height;
    }

    if (tags.Text(DateTimeOriginal, info.dateTimeOriginal))
        ChangeDateSeparators(info.dateTimeOriginal);

    // The APEX tags decide where both are present, and presence alone decides: a present APEX tag
    // without a usable value counts as 0 rather than falling back to its direct counterpart.
    if (tags.Present(ApertureValue))
        info.fNumber = OneDecimal(ApexAperture(tags.RationalOrZero(ApertureValue)));
    else if (tags.Present(FNumber))
        info.fNumber = OneDecimal(tags.RationalOrZero(FNumber));

    if (tags.Present(ShutterSpeedValue))
        info.exposureTime = ExposureTimeText(std::pow(2.0, tags.RationalOrZero(ShutterSpeedValue)));
    else if (tags.Present(ExposureTime))
        info.exposureTime = ExposureTimeText(1 / tags.RationalOrZero(ExposureTime));

    double bias = 0.0;
    if (tags.Rational(ExposureBiasValue, bias) && bias != 0) {
        // Cut, not rounded, to hundredths: 2/3 shows as +0.66.
        const std::int32_t hundredths = TruncateToInt(bias * 100);
        char text[64];
        std::snprintf(text, sizeof text, "%s%gEV", bias > 0 ? "+" : "", hundredths * 0.01);
        info.exposureBias = text;
    }

    std::int32_t flash = 0;
    if (tags.Number(Flash, flash))
        info.flash = flash == 1 ? "On" : "Off";

    info.focalLength = Format("%g", Nearest(tags.RationalOrZero(FocalLength) * 100) * 0.01);
    info.maxAperture = OneDecimal(ApexAperture(tags.RationalOrZero(MaxApertureValue)));

    std::int32_t iso = 0;
    if (tags.Number(IsoSpeedRatings, iso))
        info.isoSpeed = Format("%d", iso);
}
