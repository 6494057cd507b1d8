#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_stream.h"

// The bytes of one of the encoders' JPEG files under tests/data/jpeg.
inline std::string ReadJpegFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/jpeg/" + name, bytes)) << name;
    return bytes;
}

inline const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }
