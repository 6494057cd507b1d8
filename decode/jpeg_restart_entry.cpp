#include "decode/jpeg_restart_entry.h"

#include "exif/byte_cursor.h"

namespace {

constexpr std::uint8_t MarkerByte = 0xFF;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t FirstRestart = 0xD0;
constexpr std::uint8_t LastRestart = 0xD7;
// A marker that stands alone, without a length: the temporary marker and the restarts.
constexpr std::uint8_t Temporary = 0x01;

bool IsRestart(std::uint8_t marker) { return marker >= FirstRestart && marker <= LastRestart; }

// The frame headers: every SOFn but the Huffman table, JPG and arithmetic conditioning markers that
// share their range.
bool IsFrame(std::uint8_t marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }

// Walks the head's segments to the scan: where its data begins and where the frame's height lies.
bool FindScanData(const ByteCursor& file, std::size_t& dataStart, std::size_t& heightAt) {
    std::uint64_t at = 2;
    heightAt = 0;
    for (;;) {
        std::uint32_t byte = 0;
        if (!file.ReadUnsigned(at, 1, byte) || byte != MarkerByte)
            return false;
        // Any number of fill bytes may stand before a marker.
        while (file.ReadUnsigned(at + 1, 1, byte) && byte == MarkerByte)
            ++at;
        std::uint32_t marker = 0;
        if (!file.ReadUnsigned(at + 1, 1, marker) || marker == EndOfImage)
            return false;
        if (marker == Temporary || IsRestart(static_cast<std::uint8_t>(marker))) {
            at += 2;
            continue;
        }
        std::uint32_t length = 0;
        if (!file.ReadUnsigned(at + 2, 2, length) || length < 2 || !file.Contains(at + 2, length))
            return false;
        if (IsFrame(static_cast<std::uint8_t>(marker))) {
            // The frame's length, its sample precision, then its height.
            if (length < 5)
                return false;
            heightAt = static_cast<std::size_t>(at + 5);
        }
        at += 2 + length;
        if (marker == StartOfScan) {
            dataStart = static_cast<std::size_t>(at);
            return heightAt != 0;
        }
    }
}

// Where the data after the count-th restart marker of the scan begins; false when another marker or
// the end comes first.
bool FindAfterRestarts(const std::uint8_t* data, std::size_t size, std::size_t from, std::size_t count,
                       std::size_t& after) {
    std::size_t at = from;
    while (count > 0) {
        while (at < size && data[at] != MarkerByte)
            ++at;
        if (at + 1 >= size)
            return false;
        const std::uint8_t next = data[at + 1];
        // A coded 0xFF is followed by a stuffed zero; 0xFF fill bytes may precede a marker.
        if (next == 0x00 || next == MarkerByte) {
            ++at;
            continue;
        }
        if (!IsRestart(next))
            return false;
        at += 2;
        --count;
    }
    after = at;
    return true;
}

} // namespace

bool FindRestartEntry(const std::uint8_t* data, std::size_t size, std::size_t intervalsBefore, unsigned rowsBefore,
                      RestartEntry& entry) {
    if (intervalsBefore == 0 || intervalsBefore % 8 != 0)
        return false;
    const ByteCursor file(data, size, false);
    std::size_t dataStart = 0;
    std::size_t heightAt = 0;
    std::uint32_t height = 0;
    if (!FindScanData(file, dataStart, heightAt) || !file.ReadUnsigned(heightAt, 2, height) || height <= rowsBefore)
        return false;
    std::size_t after = 0;
    if (!FindAfterRestarts(data, size, dataStart, intervalsBefore, after))
        return false;
    entry.head.assign(data, data + dataStart);
    const std::uint32_t rowsLeft = height - rowsBefore;
    entry.head[heightAt] = static_cast<std::uint8_t>(rowsLeft >> 8);
    entry.head[heightAt + 1] = static_cast<std::uint8_t>(rowsLeft & 0xFF);
    entry.dataOffset = after;
    return true;
}
