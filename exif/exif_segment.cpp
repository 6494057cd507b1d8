#include <cstdio>

#include "exif/byte_cursor.h"
#include "exif/jpeg_file.h"
#include "platform/file_stream.h"

int ReadExifSegment(const std::string& path, std::vector<std::uint8_t>& payload) {
    platform::FilePtr file = platform::OpenFile(path, "rb");
    if (!file)
        return -1;
    // SOI, the next marker and its length; a shorter file reads as if padded with zeros.
    std::uint8_t head[6] = {};
    if (std::fread(head, 1, sizeof head, file.get()) == 0)
        return -1;
    const ByteCursor bytes(head, sizeof head, false);
    std::uint32_t soi = 0;
    std::uint32_t marker = 0;
    std::uint32_t length = 0;
    bytes.ReadUnsigned(0, 2, soi);
    bytes.ReadUnsigned(2, 2, marker);
    bytes.ReadUnsigned(4, 2, length);
    if (soi != 0xFFD8)
        return -2;
    if (marker != 0xFFE1)
        return -3;

    payload.assign(length >= 2 ? length - 2 : 0, 0);
    if (!payload.empty())
        std::fread(payload.data(), 1, payload.size(), file.get());
    return 0;
}
