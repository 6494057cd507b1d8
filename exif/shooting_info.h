#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ExifData;

// The shooting conditions of one picture as display texts (code page 932), with its pixel size. A
// read sets only the fields it finds data for; the others keep their empty or 0 start values.
struct ShootingInfo {
    // The text that goes with a failure result of ReadShootingInfo.
    std::string errorText;
    // IFD1's Compression, set by a read that reaches the thumbnail check.
    std::int32_t compression = 0;
    std::string maker;
    std::string model;
    // Normally YYYY/MM/DD HH:MM:SS.
    std::string dateTimeOriginal;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    // Without the leading "F".
    std::string fNumber;
    // Seconds as 1/N or N, without a unit.
    std::string exposureTime;
    // With sign and unit, such as +0.66EV.
    std::string exposureBias;
    // "On" or "Off".
    std::string flash;
    // Millimetres, without a unit.
    std::string focalLength;
    // The lens's smallest F-number, without the leading "F".
    std::string maxAperture;
    std::string isoSpeed;
};

// Reads the picture's Exif data into info. Returns 0 when the record is filled and IFD1 describes a
// JPEG thumbnail; 1 when it is filled but the thumbnail is not JPEG-compressed; -1 when the file
// cannot be opened or is empty; -2 without SOI; -3 when the segment after SOI is not APP1; -4 when
// that segment is not usable Exif data or IFD1 does not describe its thumbnail. errorText holds the
// matching text after every result but 0.
int ReadShootingInfo(ShootingInfo& info, const std::string& path);
// The same from a picture file's bytes already read.
int ShootingInfoOfBytes(ShootingInfo& info, std::string_view file);
// How far into a file ShootingInfoOfBytes reads at most: SOI, the marker after it and a segment of
// the largest length (which counts its own two length bytes); a file's first this many bytes give
// the same result as the whole file.
inline constexpr std::size_t ShootingInfoBytes = 2 + 2 + 65535;

// Sets the value fields from the main tag table of loaded Exif data.
void FillShootingInfo(ShootingInfo& info, const ExifData& exifData);
