#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Builds JPEG heads with chosen Exif entries, in either byte order, for the reader's tests.
namespace fixture {

using Bytes = std::vector<std::uint8_t>;

// One IFD entry. Its values are encoded in the file's byte order when the file is built; valueField,
// when set, is written as the entry's 4-byte value field instead (to point an offset anywhere).
struct Entry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::vector<std::int64_t> numbers;
    std::string bytes;
    std::optional<std::uint32_t> valueField;
};

Entry Ascii(std::uint16_t tag, const std::string& text);
Entry Undefined(std::uint16_t tag, const std::string& bytes);
Entry Short(std::uint16_t tag, std::int64_t value);
Entry Long(std::uint16_t tag, std::int64_t value);
Entry Rational(std::uint16_t tag, std::int64_t numerator, std::int64_t denominator);
Entry SRational(std::uint16_t tag, std::int64_t numerator, std::int64_t denominator);
// count values of a type; a rational type takes two numbers per value.
Entry Values(std::uint16_t tag, std::uint16_t type, std::vector<std::int64_t> numbers);
// An entry whose value field is given as it stands in the file.
Entry Raw(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t valueField);

struct ExifLayout {
    bool littleEndian = true;
    std::vector<Entry> ifd0;
    // Written as the Exif IFD, with a pointer to it added to IFD0, when set.
    std::optional<std::vector<Entry>> exifIfd = std::vector<Entry>{};
    // Written as IFD1 behind IFD0 when set.
    std::optional<std::vector<Entry>> ifd1;
};

// IFD1 of a camera file: a JPEG thumbnail.
std::vector<Entry> JpegThumbnailIfd();

// The Exif data of a typical camera file: Make "Camera Maker" and Model "Model 5" in IFD0; the date, a
// pixel size of 2816x2112 and the shooting values in the Exif IFD; a JPEG thumbnail in IFD1.
ExifLayout CameraLayout(bool littleEndian);

// "Exif", two zero bytes and the TIFF structure.
Bytes ExifPayload(const ExifLayout& layout);

// SOI, an APP1 segment holding payload, a frame header (SOF0) of the given size and EOI.
Bytes CameraJpeg(const Bytes& payload, int width = 640, int height = 480);
// Any segment: marker, big-endian length (payload size + 2), payload.
Bytes Segment(std::uint8_t marker, const Bytes& payload);
Bytes Concat(std::initializer_list<Bytes> parts);
Bytes Text(const std::string& text);

// A fresh file path under the test's temporary folder, and writing bytes into it.
std::string TempPath(const std::string& name);
std::string WriteFile(const std::string& name, const Bytes& bytes);

} // namespace fixture
