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
// The file is read in pieces of this size: the head, then the codes up to the entry.
constexpr std::size_t PieceSize = 256 * 1024;

bool IsRestart(std::uint32_t marker) { return marker >= FirstRestart && marker <= LastRestart; }

// The frame headers: every SOFn but the Huffman table, JPG and arithmetic conditioning markers that
// share their range.
bool IsFrame(std::uint32_t marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }

enum class HeadWalk { Found, NeedMore, Broken };

// Walks the head's segments to the scan: where its data begins and where the frame's height lies.
// NeedMore when the bytes read so far end before the scan does.
HeadWalk FindScanData(const ByteCursor& file, std::size_t& dataStart, std::size_t& heightAt) {
    std::uint64_t at = 2;
    heightAt = 0;
    for (;;) {
        std::uint32_t byte = 0;
        if (!file.ReadUnsigned(at, 1, byte))
            return HeadWalk::NeedMore;
        if (byte != MarkerByte)
            return HeadWalk::Broken;
        // Any number of fill bytes may stand before a marker.
        while (file.ReadUnsigned(at + 1, 1, byte) && byte == MarkerByte)
            ++at;
        std::uint32_t marker = 0;
        if (!file.ReadUnsigned(at + 1, 1, marker))
            return HeadWalk::NeedMore;
        if (marker == EndOfImage)
            return HeadWalk::Broken;
        if (marker == Temporary || IsRestart(marker)) {
            at += 2;
            continue;
        }
        std::uint32_t length = 0;
        if (!file.ReadUnsigned(at + 2, 2, length))
            return HeadWalk::NeedMore;
        if (length < 2 || (IsFrame(marker) && length < 5))
            return HeadWalk::Broken;
        if (!file.Contains(at + 2, length))
            return HeadWalk::NeedMore;
        // The frame's length and its sample precision come before its height.
        if (IsFrame(marker))
            heightAt = static_cast<std::size_t>(at + 5);
        at += 2 + length;
        if (marker == StartOfScan) {
            dataStart = static_cast<std::size_t>(at);
            return heightAt != 0 ? HeadWalk::Found : HeadWalk::Broken;
        }
    }
}

// Counts restart markers through a scan's coded data as it is read, a piece at a time.
class RestartCounter {
public:
    explicit RestartCounter(std::size_t wanted) : left(wanted) {}

    // Reads bytes (of the file from position) up to the marker wanted; true when it came, with
    // after the position in bytes that follows it. False when another marker came first (broken).
    enum Outcome { Reached, ReadOn, Broken };
    Outcome Read(const std::uint8_t* bytes, std::size_t size, std::size_t& after) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint8_t byte = bytes[i];
            if (!pendingMarker) {
                pendingMarker = byte == MarkerByte;
                continue;
            }
            // A coded 0xFF is followed by a stuffed zero; 0xFF fill bytes may precede a marker.
            if (byte == MarkerByte)
                continue;
            pendingMarker = false;
            if (byte == 0x00)
                continue;
            if (!IsRestart(byte))
                return Broken;
            if (--left == 0) {
                after = i + 1;
                return Reached;
            }
        }
        return ReadOn;
    }

private:
    std::size_t left;
    bool pendingMarker = false;
};

} // namespace

bool FindRestartEntry(const ReadFileBytes& read, std::size_t intervalsBefore, unsigned rowsBefore,
                      RestartEntry& entry) {
    if (intervalsBefore == 0 || intervalsBefore % 8 != 0)
        return false;
    // The head, read until it holds the whole scan header.
    std::vector<std::uint8_t> bytes;
    std::size_t dataStart = 0;
    std::size_t heightAt = 0;
    for (;;) {
        const std::size_t before = bytes.size();
        bytes.resize(before + PieceSize);
        bytes.resize(before + read(bytes.data() + before, PieceSize));
        const HeadWalk walk = FindScanData(ByteCursor(bytes.data(), bytes.size(), false), dataStart, heightAt);
        if (walk == HeadWalk::Found)
            break;
        if (walk == HeadWalk::Broken || bytes.size() == before)
            return false;
    }
    const std::uint32_t height = bytes[heightAt] * 256u + bytes[heightAt + 1];
    if (height <= rowsBefore)
        return false;
    // The codes up to the entry: what the head's pieces held past the scan header, then more pieces.
    RestartCounter counter(intervalsBefore);
    std::size_t position = dataStart;
    std::vector<std::uint8_t> piece(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart), bytes.end());
    for (;;) {
        std::size_t after = 0;
        const RestartCounter::Outcome outcome = counter.Read(piece.data(), piece.size(), after);
        if (outcome == RestartCounter::Broken)
            return false;
        if (outcome == RestartCounter::Reached) {
            entry.head.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(dataStart));
            const std::uint32_t rowsLeft = height - rowsBefore;
            entry.head[heightAt] = static_cast<std::uint8_t>(rowsLeft >> 8);
            entry.head[heightAt + 1] = static_cast<std::uint8_t>(rowsLeft & 0xFF);
            entry.dataOffset = position + after;
            entry.readAhead.assign(piece.begin() + static_cast<std::ptrdiff_t>(after), piece.end());
            return true;
        }
        position += piece.size();
        piece.resize(PieceSize);
        piece.resize(read(piece.data(), piece.size()));
        if (piece.empty())
            return false;
    }
}
