#include <cstdio>

#include "exif/byte_cursor.h"
#include "exif/jpeg_file.h"
#include "platform/file_stream.h"

namespace {
// Camera files put their frame header well within this much of the file's head.
constexpr std::size_t FrameSearchWindow = 20480;
} // namespace

int ReadJpegFrameSize(const std::string& path, std::int32_t& width, std::int32_t& height) {
    platform::FilePtr file = platform::OpenFile(path, "rb");
    if (!file)
        return -1;
    std::vector<std::uint8_t> window(FrameSearchWindow, 0);
    if (std::fread(window.data(), 1, window.size(), file.get()) == 0)
        return -1;
    file.reset();

    const ByteCursor bytes(window.data(), window.size(), false);
    std::uint32_t soi = 0;
    bytes.ReadUnsigned(0, 2, soi);
    if (soi != 0xFFD8)
        return -2;

    std::uint64_t position = 2;
    for (;;) {
        std::uint32_t prefix = 0;
        std::uint32_t marker = 0;
        std::uint32_t length = 0;
        if (!bytes.ReadUnsigned(position, 1, prefix) || prefix != 0xFF)
            return -3;
        if (!bytes.ReadUnsigned(position + 1, 1, marker) || !bytes.ReadUnsigned(position + 2, 2, length))
            return -3;
        if (marker >= 0xC0 && marker <= 0xC3) {
            std::uint32_t frameHeight = 0;
            std::uint32_t frameWidth = 0;
            if (!bytes.ReadUnsigned(position + 5, 2, frameHeight) ||
                !bytes.ReadUnsigned(position + 7, 2, frameWidth))
                return -3;
            height = static_cast<std::int32_t>(frameHeight);
            width = static_cast<std::int32_t>(frameWidth);
            return 0;
        }
        // The length is unsigned and counts itself, so every step moves forward by at least 2 bytes:
        // the walk cannot stand still or go back, and ends at the window's end.
        position += length + 2;
    }
}
