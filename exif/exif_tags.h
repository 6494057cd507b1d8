#pragma once

#include <cstdint>

// The tag numbers the reader looks up (Exif 2.x and TIFF 6.0).
namespace exif_tags {

constexpr std::int32_t Compression = 259;
constexpr std::int32_t Make = 271;
constexpr std::int32_t Model = 272;
constexpr std::int32_t Orientation = 274;
constexpr std::int32_t JpegInterchangeFormat = 513;
constexpr std::int32_t JpegInterchangeFormatLength = 514;
constexpr std::int32_t ExposureTime = 33434;
constexpr std::int32_t FNumber = 33437;
constexpr std::int32_t ExifIfdPointer = 34665;
constexpr std::int32_t IsoSpeedRatings = 34855;
constexpr std::int32_t DateTimeOriginal = 36867;
constexpr std::int32_t ShutterSpeedValue = 37377;
constexpr std::int32_t ApertureValue = 37378;
constexpr std::int32_t ExposureBiasValue = 37380;
constexpr std::int32_t MaxApertureValue = 37381;
constexpr std::int32_t Flash = 37385;
constexpr std::int32_t FocalLength = 37386;
constexpr std::int32_t PixelXDimension = 40962;
constexpr std::int32_t PixelYDimension = 40963;

} // namespace exif_tags
