#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads the Exif APP1 segment that directly follows SOI. Returns 0 with payload holding the bytes
// behind the segment's length field (missing bytes at the end of a short file read as 0); -1 when
// the file cannot be opened or is empty; -2 when it does not begin with SOI; -3 when the segment
// after SOI is not APP1.
int ReadExifSegment(const std::string& path, std::vector<std::uint8_t>& payload);
// The same from a file's bytes already read (-1 for none).
int ExifSegmentOfBytes(std::string_view file, std::vector<std::uint8_t>& payload);

// Walks the JPEG markers of the file's first 20480 bytes to the frame header (SOF0 to SOF3).
// Returns 0 with width and height set; -1 when the file cannot be opened or is empty; -2 without
// SOI; -3 when a marker is expected where there is none, which includes a walk leaving the window.
int ReadJpegFrameSize(const std::string& path, std::int32_t& width, std::int32_t& height);
