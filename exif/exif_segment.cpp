#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exif/byte_cursor.h"
#include "exif/jpeg_file.h"
#include "platform/file_stream.h"

namespace {

// SOI, the next marker and its length; a shorter file reads as if padded with zeros. 0 with the
// segment's length, or the failure result of ReadExifSegment.
int ReadSegmentHead(const std::uint8_t (&head)[6], std::uint32_t& length) {
    const ByteCursor bytes(head, sizeof head, false);
    std::uint32_t soi = 0;
    std::uint32_t marker = 0;
    bytes.ReadUnsigned(0, 2, soi);
    bytes.ReadUnsigned(2, 2, marker);
    bytes.ReadUnsigned(4, 2, length);
    if (soi != 0xFFD8)
        return -2;
    if (marker != 0xFFE1)
        return -3;
    return 0;
}

} // namespace

int ReadExifSegment(const std::string& path, std::vector<std::uint8_t>& payload) {
    platform::FilePtr file = platform::OpenFile(path, "rb");
    if (!file)
        return -1;
    std::uint8_t head[6] = {};
    if (std::fread(head, 1, sizeof head, file.get()) == 0)
        return -1;
    std::uint32_t length = 0;
    if (const int result = ReadSegmentHead(head, length))
        return result;
    payload.assign(length >= 2 ? length - 2 : 0, 0);
    if (!payload.empty())
        std::fread(payload.data(), 1, payload.size(), file.get());
    return 0;
}

int ExifSegmentOfBytes(std::string_view file, std::vector<std::uint8_t>& payload) {
    if (file.empty())
        return -1;
    std::uint8_t head[6] = {};
    std::memcpy(head, file.data(), std::min(file.size(), sizeof head));
    std::uint32_t length = 0;
    if (const int result = ReadSegmentHead(head, length))
        return result;
    payload.assign(length >= 2 ? length - 2 : 0, 0);
    const std::string_view rest = file.substr(std::min(file.size(), sizeof head));
    const size_t copied = std::min(rest.size(), payload.size());
    if (copied != 0)
        std::memcpy(payload.data(), rest.data(), copied);
    return 0;
}
