#pragma once

#include <cstdint>
#include <vector>

#include "exif/byte_cursor.h"
#include "exif/tag_table.h"
#include "exif/tag_value.h"

// The parsed state of one Exif APP1 payload: IFD0 and the Exif IFD in the main table, IFD1 (the
// thumbnail IFD) in the thumbnail table. It refers to the payload, which must outlive it.
class ExifData {
public:
    explicit ExifData(const std::vector<std::uint8_t>& payload);

    // True when the payload is an Exif segment with a valid byte-order mark and an Exif IFD pointer;
    // the IFDs have then been read into the tables.
    bool Load();

    // True when the tag's entry is present with an extractable type; value then holds its value.
    // A failed extraction leaves value as it was, except for the types that are never extracted
    // (0, FLOAT, DOUBLE), which empty it.
    bool GetValue(const TagTable& table, std::int32_t tag, TagValue& value) const;

    // True when IFD1 gives a Compression value and, for JPEG compression (6), also the thumbnail's
    // offset and length; compression receives the Compression value.
    bool CheckThumbnail(std::int32_t& compression) const;

    bool LittleEndian() const { return tiff.LittleEndian(); }
    const TagTable& MainTags() const { return mainTags; }
    const TagTable& ThumbnailTags() const { return thumbnailTags; }

    // The payload offset of the TIFF header, behind "Exif" and its two pad bytes.
    static constexpr std::size_t TiffBase = 6;

private:
    bool ReadIfd(TagTable& table);

    // The whole payload, referred to and not owned.
    ByteCursor payload;
    // The TIFF structure from its header to the end of the payload, in the header's byte order.
    ByteCursor tiff;
    // TIFF-relative offset of the IFD being read; after a read, the next IFD's offset it names.
    std::int32_t cursor = 0;
    TagTable mainTags;
    TagTable thumbnailTags;
};
