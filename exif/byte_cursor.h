#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one way the Exif reader looks at bytes that came from a file. A cursor covers a window of a
// buffer (offset, length) and knows the byte order of the integers in it; every read names its
// position inside the window and fails instead of stepping past the end. Positions and sizes taken
// from the data are 64-bit and compared without adding them, so no value a file holds can wrap an
// offset around into the buffer again.
class ByteCursor {
public:
    ByteCursor(const std::uint8_t* data, std::size_t length, bool littleEndian);

    std::size_t Length() const { return length; }
    bool LittleEndian() const { return littleEndian; }

    // True when size bytes from position lie inside the window.
    bool Contains(std::uint64_t position, std::uint64_t size) const;

    // An unsigned integer of size bytes (1, 2 or 4) in the window's byte order.
    bool ReadUnsigned(std::uint64_t position, int size, std::uint32_t& value) const;
    // The same, sign-extended from its top bit to 32 bits.
    bool ReadSigned(std::uint64_t position, int size, std::int32_t& value) const;
    bool ReadBytes(std::uint64_t position, std::size_t size, std::string& bytes) const;

    // The window from position to the end, in the same byte order; empty when position is outside.
    ByteCursor From(std::uint64_t position) const;
    ByteCursor WithByteOrder(bool little) const { return ByteCursor(data, length, little); }

private:
    const std::uint8_t* data;
    std::size_t length;
    bool littleEndian;
};
