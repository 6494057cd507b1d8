#include "exif/exif_data.h"

#include "exif/exif_tags.h"

namespace {

constexpr std::int32_t TypeAscii = 2;
constexpr std::int32_t TypeUndefined = 7;
constexpr std::int32_t TypeFloat = 11;
constexpr std::int32_t TypeDouble = 12;
constexpr std::int32_t LastType = 12;

// Size in bytes of one value of each field type, and how many 32-bit integers one value becomes.
constexpr int TypeBytes[LastType + 1] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
constexpr int TypeParts[LastType + 1] = {0, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 2};

// Empties value for a new reading of the given width. number is passed in because only a single
// integer sets it: a text or several values carry over the one it had.
void RestartValue(TagValue& value, int width, std::int32_t number) {
    value = TagValue{};
    value.width = width;
    value.number = number;
}

bool IsSignedType(std::int32_t type) {
    return type == 6 || type == 8 || type == 9 || type == 10;
}

constexpr std::int32_t MainTableTags[] = {exif_tags::ExifIfdPointer,
                                          exif_tags::Make,
                                          exif_tags::Model,
                                          exif_tags::Orientation,
                                          exif_tags::DateTimeOriginal,
                                          exif_tags::PixelXDimension,
                                          exif_tags::PixelYDimension,
                                          exif_tags::FNumber,
                                          exif_tags::ApertureValue,
                                          exif_tags::ExposureTime,
                                          exif_tags::ShutterSpeedValue,
                                          exif_tags::ExposureBiasValue,
                                          exif_tags::Flash,
                                          exif_tags::FocalLength,
                                          exif_tags::MaxApertureValue,
                                          exif_tags::IsoSpeedRatings};
constexpr std::int32_t ThumbnailTableTags[] = {exif_tags::Compression, exif_tags::JpegInterchangeFormat,
                                               exif_tags::JpegInterchangeFormatLength};

// "Exif", two pad bytes, the byte-order mark, the TIFF identifier and the IFD0 offset.
constexpr std::size_t ExifHeaderSize = 14;

// Offsets in the TIFF structure are 32-bit signed; one at or above 2^31 arrives negative and can
// only point outside the payload, which the cursor's checks then refuse.
std::uint64_t TiffPosition(std::int32_t offset) {
    return offset < 0 ? UINT64_MAX : static_cast<std::uint64_t>(offset);
}

} // namespace

ExifData::ExifData(const std::vector<std::uint8_t>& bytes)
    : payload(bytes.data(), bytes.size(), false), tiff(payload.From(TiffBase)) {}

bool ExifData::Load() {
    std::string signature;
    std::uint32_t byteOrder = 0;
    if (!payload.Contains(0, ExifHeaderSize) || !payload.ReadBytes(0, 4, signature) || signature != "Exif")
        return false;
    payload.ReadUnsigned(TiffBase, 2, byteOrder);
    if (byteOrder == 0x4949)
        tiff = tiff.WithByteOrder(true);
    else if (byteOrder == 0x4D4D)
        tiff = tiff.WithByteOrder(false);
    else
        return false;
    tiff.ReadSigned(4, 4, cursor);

    for (std::int32_t tag : MainTableTags)
        mainTags.Register(tag);
    for (std::int32_t tag : ThumbnailTableTags)
        thumbnailTags.Register(tag);

    // The outcome of an IFD read does not decide the load: what it read before a stop stays usable.
    // Only IFD0, the one IFD it names next and the Exif IFD are read, so a chain of next-IFD offsets
    // that loops back is never followed around.
    ReadIfd(mainTags);
    if (cursor != 0)
        ReadIfd(thumbnailTags);

    TagValue pointer;
    if (!GetValue(mainTags, exif_tags::ExifIfdPointer, pointer) || pointer.width != 4)
        return false;
    cursor = pointer.FirstNumber();
    ReadIfd(mainTags);
    return true;
}

bool ExifData::ReadIfd(TagTable& table) {
    std::uint32_t entryCount = 0;
    const std::uint64_t start = TiffPosition(cursor);
    // An IFD that stops early names no next IFD: its next-IFD offset is not where it would be.
    cursor = 0;
    if (!tiff.ReadUnsigned(start, 2, entryCount))
        return false;
    std::uint64_t entryPosition = start + 2;
    for (std::uint32_t i = 0; i < entryCount; ++i, entryPosition += 12) {
        if (!tiff.Contains(entryPosition, 8))
            return false;
        std::uint32_t tag = 0;
        std::uint32_t type = 0;
        std::int32_t count = 0;
        tiff.ReadUnsigned(entryPosition, 2, tag);
        tiff.ReadUnsigned(entryPosition + 2, 2, type);
        tiff.ReadSigned(entryPosition + 4, 4, count);
        if (count < 0 || type > LastType)
            return false;

        TagEntry entry;
        entry.tag = static_cast<std::int32_t>(tag);
        entry.type = static_cast<std::int32_t>(type);
        entry.count = count;
        const std::uint64_t valueBytes =
            static_cast<std::uint64_t>(TypeBytes[type]) * static_cast<std::uint64_t>(count);
        if (valueBytes > 4) {
            // The entry's head was whole but its value offset is cut off: the IFD ends here.
            if (!tiff.ReadSigned(entryPosition + 8, 4, entry.valuePosition))
                return false;
        } else {
            // Within a payload of at most 65,533 bytes, so it fits.
            entry.valuePosition = static_cast<std::int32_t>(entryPosition + 8);
        }
        table.Store(entry);
    }
    std::int32_t next = 0;
    if (!tiff.ReadSigned(entryPosition, 4, next))
        return false;
    cursor = next;
    return true;
}

bool ExifData::GetValue(const TagTable& table, std::int32_t tag, TagValue& value) const {
    const TagEntry* entry = table.Find(tag);
    if (!entry || entry->tag == 0 || entry->count < 0 || entry->type < 0 || entry->type > LastType)
        return false;
    const std::int32_t type = entry->type;
    if (type == 0 || type == TypeFloat || type == TypeDouble) {
        value = TagValue{};
        return false;
    }
    const std::uint64_t position = TiffPosition(entry->valuePosition);

    // Only a single integer sets number; a text or several values leave it as it was.
    if (type == TypeAscii || type == TypeUndefined) {
        // The last stored byte is a text's terminator and is dropped.
        const std::size_t length = entry->count > 0 ? static_cast<std::size_t>(entry->count) - 1 : 0;
        std::string bytes;
        if (!tiff.ReadBytes(position, length, bytes))
            return false;
        RestartValue(value, 1, value.number);
        value.count = static_cast<int>(length);
        value.bytes = std::move(bytes);
        return true;
    }

    const int partBytes = TypeBytes[type] / TypeParts[type];
    const std::uint64_t components =
        static_cast<std::uint64_t>(entry->count) * static_cast<std::uint64_t>(TypeParts[type]);
    // Unsigned 32-bit parts are kept in signed integers too; reading them as signed gives the same bits.
    const bool readSigned = IsSignedType(type) || partBytes == 4;
    const auto readPart = [&](std::uint64_t at, std::int32_t& part) {
        if (readSigned)
            return tiff.ReadSigned(at, partBytes, part);
        std::uint32_t raw = 0;
        if (!tiff.ReadUnsigned(at, partBytes, raw))
            return false;
        part = static_cast<std::int32_t>(raw);
        return true;
    };

    if (components < 2) {
        std::int32_t number = 0;
        if (!readPart(position, number))
            return false;
        RestartValue(value, 4, number);
        return true;
    }
    if (!tiff.Contains(position, components * static_cast<std::uint64_t>(partBytes)))
        return false;
    std::vector<std::int32_t> elements(static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < elements.size(); ++i)
        readPart(position + i * static_cast<std::uint64_t>(partBytes), elements[i]);
    RestartValue(value, 4, value.number);
    value.count = static_cast<int>(elements.size());
    value.elements = std::move(elements);
    return true;
}

bool ExifData::CheckThumbnail(std::int32_t& compression) const {
    TagValue value;
    if (!GetValue(thumbnailTags, exif_tags::Compression, value) || value.width != 4)
        return false;
    compression = value.FirstNumber();
    if (compression != 6)
        return true;
    TagValue offset;
    TagValue length;
    return GetValue(thumbnailTags, exif_tags::JpegInterchangeFormat, offset) && offset.width == 4 &&
           GetValue(thumbnailTags, exif_tags::JpegInterchangeFormatLength, length) && length.width == 4;
}
