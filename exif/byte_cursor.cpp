#include "exif/byte_cursor.h"

ByteCursor::ByteCursor(const std::uint8_t* bytes, std::size_t size, bool little)
    : data(bytes), length(bytes ? size : 0), littleEndian(little) {}

bool ByteCursor::Contains(std::uint64_t position, std::uint64_t size) const {
    return position <= length && size <= length - position;
}

bool ByteCursor::ReadUnsigned(std::uint64_t position, int size, std::uint32_t& value) const {
    if ((size != 1 && size != 2 && size != 4) || !Contains(position, static_cast<std::uint64_t>(size)))
        return false;
    const std::uint8_t* bytes = data + position;
    std::uint32_t result = 0;
    for (int i = 0; i < size; ++i) {
        const std::uint8_t byte = littleEndian ? bytes[size - 1 - i] : bytes[i];
        result = (result << 8) | byte;
    }
    value = result;
    return true;
}

bool ByteCursor::ReadSigned(std::uint64_t position, int size, std::int32_t& value) const {
    std::uint32_t raw = 0;
    if (!ReadUnsigned(position, size, raw))
        return false;
    const std::uint32_t signBit = std::uint32_t{1} << (size * 8 - 1);
    // Two's complement by arithmetic, so that the result does not rest on how the compiler narrows
    // an unsigned value that does not fit.
    value = (raw & signBit) ? -static_cast<std::int32_t>((signBit * 2 - raw) - 1) - 1
                            : static_cast<std::int32_t>(raw);
    return true;
}

bool ByteCursor::ReadBytes(std::uint64_t position, std::size_t size, std::string& bytes) const {
    if (!Contains(position, size))
        return false;
    bytes.assign(reinterpret_cast<const char*>(data + position), size);
    return true;
}

ByteCursor ByteCursor::From(std::uint64_t position) const {
    if (position > length)
        return ByteCursor(data, 0, littleEndian);
    return ByteCursor(data + position, length - static_cast<std::size_t>(position), littleEndian);
}
