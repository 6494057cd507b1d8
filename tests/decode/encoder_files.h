#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/file_stream.h"

// One of the encoders' JPEG files under tests/data/jpeg, and its bytes.
inline std::string JpegFixturePath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/jpeg/" + name; }

inline std::string ReadJpegFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(JpegFixturePath(name), bytes)) << name;
    return bytes;
}

inline const std::uint8_t* Bytes(const std::string& bytes) { return reinterpret_cast<const std::uint8_t*>(bytes.data()); }
