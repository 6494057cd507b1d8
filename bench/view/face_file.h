#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/eye_picture.h"

// The face picture a marking benchmark works on: folder\name, written once from render as a camera
// writes it (JPEG quality 92) and kept for later runs, since rendering a 24 MP face takes seconds. Empty
// when it cannot be written.
inline std::string FaceFile(const char* folder, const char* name, EyePicture (*render)()) {
    const std::string path = folder + std::string("\\") + name;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return path;
    const std::vector<std::uint8_t> bytes = EncodeJpeg(render(), 92);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::string();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written && !bytes.empty() ? path : std::string();
}
