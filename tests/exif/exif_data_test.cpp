#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "exif/exif_tags.h"
#include "jpeg_fixture.h"
#include "loaded_exif.h"

using namespace fixture;

namespace {

const char* OrderName(bool little) {
    return little ? "II" : "MM";
}

ExifLayout Layout(bool little, std::vector<Entry> exifIfd, std::vector<Entry> ifd0 = {}) {
    ExifLayout layout;
    layout.littleEndian = little;
    layout.ifd0 = std::move(ifd0);
    layout.exifIfd = std::move(exifIfd);
    return layout;
}

Bytes ValidPayload() {
    return ExifPayload(Layout(true, {Short(exif_tags::Flash, 1)}));
}

} // namespace

TEST(ExifDataLoad, AcceptsExifSegmentsAndRejectsOthers) {
    struct Case {
        const char* name;
        Bytes payload;
        bool loads;
    };
    Bytes nonZeroPad = ValidPayload();
    nonZeroPad[4] = 'X';
    nonZeroPad[5] = 'Y';
    Bytes mixedOrder = ValidPayload();
    mixedOrder[7] = 'M';
    Bytes notExif = ValidPayload();
    notExif[0] = 'e';
    const Bytes headerOnly = ExifPayload(Layout(true, {}));
    ExifLayout noPointer = Layout(true, {});
    noPointer.exifIfd.reset();
    noPointer.ifd0 = {Ascii(exif_tags::Make, "Maker")};
    ExifLayout textPointer;
    textPointer.exifIfd.reset();
    textPointer.ifd0 = {Ascii(exif_tags::ExifIfdPointer, "abc")};

    const Case cases[] = {
        {"little-endian", ValidPayload(), true},
        {"big-endian", ExifPayload(Layout(false, {Short(exif_tags::Flash, 1)})), true},
        {"pad bytes after Exif are not examined", nonZeroPad, true},
        {"byte-order mark IM", mixedOrder, false},
        {"no Exif signature", notExif, false},
        {"XMP packet", Text(std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 40)), false},
        {"shorter than the Exif and TIFF header", Bytes(headerOnly.begin(), headerOnly.begin() + 13), false},
        {"empty payload", Bytes(), false},
        {"IFD0 without Exif IFD pointer", ExifPayload(noPointer), false},
        {"Exif IFD pointer that is text", ExifPayload(textPointer), false},
    };
    for (const Case& c : cases) {
        LoadedExif loaded(c.payload);
        EXPECT_EQ(loaded.loaded, c.loads) << c.name;
    }
}

TEST(ExifDataGetValue, ExtractsEveryFieldTypeInBothByteOrders) {
    struct Case {
        const char* name;
        Entry entry;
        bool extracts;
        int width;
        std::int32_t number;
        std::vector<std::int32_t> elements;
        std::string bytes;
    };
    // number starts at 77 so that a value which must leave it alone shows it.
    const Case cases[] = {
        {"ASCII of count 20 drops its terminator",
         Ascii(100, "2006:05:01 12:34:56"),
         true,
         1,
         77,
         {},
         "2006:05:01 12:34:56"},
        {"ASCII of count 4 from the entry itself", Ascii(101, "abc"), true, 1, 77, {}, "abc"},
        {"ASCII of count 0 is empty text", Raw(102, 2, 0, 0), true, 1, 77, {}, ""},
        {"UNDEFINED keeps embedded zero bytes",
         Undefined(103, std::string("0\0"
                                    "2x",
                                    4)),
         true,
         1,
         77,
         {},
         std::string("0\0"
                     "2",
                     3)},
        {"SHORT 0xFFFF is unsigned", Short(110, 0xFFFF), true, 4, 65535, {}, ""},
        {"SSHORT 0xFFFF is sign-extended", Values(111, 8, {0xFFFF}), true, 4, -1, {}, ""},
        {"BYTE 0x80 is unsigned", Values(112, 1, {0x80}), true, 4, 128, {}, ""},
        {"SBYTE 0x80 is sign-extended", Values(113, 6, {0x80}), true, 4, -128, {}, ""},
        {"LONG at 2^31 reads negative", Long(114, 0x80000000), true, 4, INT_MIN, {}, ""},
        {"SLONG", Values(115, 9, {0xFFFFFFFE}), true, 4, -2, {}, ""},
        {"SHORT with count 3 gives elements", Values(116, 3, {1, 0xFFFF, 3}), true, 4, 77, {1, 65535, 3}, ""},
        {"SSHORT elements are sign-extended", Values(117, 8, {0x8000, 5}), true, 4, 77, {-32768, 5}, ""},
        {"RATIONAL gives two elements", Rational(118, 1, 125), true, 4, 77, {1, 125}, ""},
        {"SRATIONAL -1/3", SRational(119, -1, 3), true, 4, 77, {-1, 3}, ""},
        {"FLOAT is not extracted", Values(120, 11, {0x3F800000}), false, 0, 0, {}, ""},
        {"DOUBLE is not extracted", Values(121, 12, {0x3FF0000000000000}), false, 0, 0, {}, ""},
        {"type 0 is not extracted", Raw(122, 0, 1, 0), false, 0, 0, {}, ""},
    };
    for (bool little : {true, false}) {
        std::vector<Entry> entries;
        for (const Case& c : cases)
            entries.push_back(c.entry);
        const auto loaded = Load(Layout(little, entries));
        ASSERT_TRUE(loaded->loaded);
        for (const Case& c : cases) {
            TagValue value;
            value.width = 9;
            value.number = 77;
            const bool extracted = loaded->exif.GetValue(loaded->exif.MainTags(), c.entry.tag, value);
            SCOPED_TRACE(std::string(OrderName(little)) + ": " + c.name);
            EXPECT_EQ(extracted, c.extracts);
            EXPECT_EQ(value.width, c.width);
            EXPECT_EQ(value.number, c.number);
            EXPECT_EQ(value.elements, c.elements);
            EXPECT_EQ(static_cast<std::size_t>(value.count),
                      c.width == 1 ? c.bytes.size() : c.elements.size());
            EXPECT_EQ(value.bytes, c.bytes);
        }
    }
}

TEST(ExifDataGetValue, AbsentTagFailsAndLeavesTheValue) {
    const auto loaded = Load(Layout(true, {}));
    ASSERT_TRUE(loaded->loaded);
    for (std::int32_t tag : {exif_tags::Make, exif_tags::FocalLength, 999}) {
        TagValue value;
        value.width = 4;
        value.number = 5;
        EXPECT_FALSE(loaded->exif.GetValue(loaded->exif.MainTags(), tag, value)) << tag;
        EXPECT_EQ(value.width, 4);
        EXPECT_EQ(value.number, 5);
    }
    // The registered tags are all there as absent entries, found before any file supplied them.
    const TagEntry* make = loaded->exif.MainTags().Find(exif_tags::Make);
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->tag, 0);
    EXPECT_NE(loaded->exif.ThumbnailTags().Find(exif_tags::Compression), nullptr);
    EXPECT_EQ(loaded->exif.MainTags().Find(999), nullptr);
}

TEST(ExifDataGetValue, LaterEntriesReplaceEarlierOnes) {
    ExifLayout layout = Layout(false, {Ascii(exif_tags::Model, "exif"), Short(300, 1), Short(300, 2)},
                         {Ascii(exif_tags::Model, "ifd0"), Ascii(exif_tags::Make, "ifd0")});
    const auto loaded = Load(layout);
    ASSERT_TRUE(loaded->loaded);
    TagValue value;
    ASSERT_TRUE(loaded->exif.GetValue(loaded->exif.MainTags(), exif_tags::Model, value));
    EXPECT_EQ(value.bytes, "exif");
    ASSERT_TRUE(loaded->exif.GetValue(loaded->exif.MainTags(), exif_tags::Make, value));
    EXPECT_EQ(value.bytes, "ifd0");
    ASSERT_TRUE(loaded->exif.GetValue(loaded->exif.MainTags(), 300, value));
    EXPECT_EQ(value.number, 2);
}

TEST(ExifDataBounds, OffsetsAndCountsOutsideThePayloadReadAsAbsent) {
    for (bool little : {true, false}) {
        std::uint32_t tiffLength = 0;
        const auto entriesFor = [&tiffLength] {
            return std::vector<Entry>{
                Raw(200, 5, 1, tiffLength),     // a rational just past the end
                Raw(201, 5, 1, tiffLength - 4), // a rational whose denominator is past the end
                Raw(202, 2, 1000, 8),           // text longer than what follows it
                Raw(203, 4, 0x7FFFFFFF, 8),     // a count that would overflow count * size
                Raw(204, 2, 20, 0xFFFFFFFF),    // offset that wraps around
                Raw(205, 2, 20, 0x80000000),    // offset that is negative as a signed number
                Raw(206, 3, 0x40000000, 8),     // count * 2 beyond 2^31
                Rational(207, 3, 4),            // an ordinary value after them all still reads
            };
        };
        // The values of these entries do not change the payload's size, so a first build measures it.
        tiffLength = static_cast<std::uint32_t>(ExifPayload(Layout(little, entriesFor())).size() - 6);
        const std::vector<Entry> entries = entriesFor();
        const auto loaded = Load(Layout(little, entries));
        ASSERT_TRUE(loaded->loaded);
        for (const Entry& entry : entries) {
            TagValue value;
            const bool extracted = loaded->exif.GetValue(loaded->exif.MainTags(), entry.tag, value);
            EXPECT_EQ(extracted, entry.tag == 207) << OrderName(little) << " tag " << entry.tag;
        }
    }
}

TEST(ExifDataBounds, BrokenIfdsKeepWhatWasReadAndNeverReadPastTheEnd) {
    struct Case {
        const char* name;
        Bytes payload;
        bool loads;
        bool makeFound;
        bool flashFound;
    };
    // A Make of at most 4 bytes sits in its entry, so that a cut behind the entry leaves it readable.
    ExifLayout base = Layout(true, {Short(exif_tags::Flash, 1)}, {Ascii(exif_tags::Make, "Cam")});
    const Bytes good = ExifPayload(base);

    // IFD0 starts at TIFF offset 8 (payload offset 14); its entry count is there.
    Bytes manyEntries = good;
    manyEntries[14] = 0xFF;
    manyEntries[15] = 0xFF;
    Bytes ifd0OutOfRange = good;
    ifd0OutOfRange[10] = 0xF0;
    ifd0OutOfRange[13] = 0x7F;

    ExifLayout farExif = base;
    farExif.exifIfd.reset();
    farExif.ifd0.push_back(Long(exif_tags::ExifIfdPointer, 60000));

    ExifLayout negativeCount = base;
    negativeCount.ifd0 = {Raw(1, 3, 0x80000000u, 0), Ascii(exif_tags::Make, "Cam")};
    ExifLayout typeAbove12 = base;
    typeAbove12.ifd0 = {Ascii(exif_tags::Make, "Cam"), Raw(2, 13, 1, 0)};

    const Case cases[] = {
        {"intact", good, true, true, true},
        // The walk goes on into the bytes behind IFD0, as entries, until the payload ends.
        {"IFD0 claims 65535 entries", manyEntries, true, true, true},
        {"IFD0 offset outside the payload", ifd0OutOfRange, false, false, false},
        {"Exif IFD offset outside the payload", ExifPayload(farExif), true, true, false},
        {"negative count stops IFD0 before everything", ExifPayload(negativeCount), false, false, false},
        {"type above 12 stops IFD0 after what came before", ExifPayload(typeAbove12), false, true, false},
        {"payload cut inside IFD0's entries", Bytes(good.begin(), good.begin() + 14 + 2 + 12 + 5), false,
         true, false},
    };
    for (const Case& c : cases) {
        LoadedExif loaded(c.payload);
        EXPECT_EQ(loaded.loaded, c.loads) << c.name;
        TagValue value;
        EXPECT_EQ(loaded.exif.GetValue(loaded.exif.MainTags(), exif_tags::Make, value), c.makeFound)
            << c.name;
        EXPECT_EQ(loaded.exif.GetValue(loaded.exif.MainTags(), exif_tags::Flash, value), c.flashFound)
            << c.name;
    }
}

TEST(ExifDataBounds, LoopingIfdOffsetsEndTheRead) {
    // IFD0 names itself as the next IFD and the Exif IFD pointer points back at IFD0 too: both are
    // read once more into their tables, and the load ends.
    for (bool little : {true, false}) {
        ExifLayout layout;
        layout.littleEndian = little;
        layout.exifIfd.reset();
        layout.ifd0 = {Short(exif_tags::Compression, 6), Long(exif_tags::ExifIfdPointer, 8)};
        Bytes payload = ExifPayload(layout);
        // Next-IFD field of IFD0: behind its count and two entries.
        const std::size_t next = 6 + 8 + 2 + 2 * 12;
        payload[next + (little ? 0 : 3)] = 8;
        LoadedExif loaded(payload);
        EXPECT_TRUE(loaded.loaded) << OrderName(little);
        std::int32_t compression = 0;
        EXPECT_FALSE(loaded.exif.CheckThumbnail(compression)) << "IFD1 is IFD0 again, without 513 and 514";
        EXPECT_EQ(compression, 6);
    }
}

TEST(ExifDataCheckThumbnail, NeedsCompressionAndForJpegItsOffsetAndLength) {
    struct Case {
        const char* name;
        std::optional<std::vector<Entry>> ifd1;
        bool passes;
        std::int32_t compression;
    };
    const Case cases[] = {
        {"no IFD1", std::nullopt, false, -5},
        {"IFD1 without Compression", std::vector<Entry>{Long(513, 10), Long(514, 10)}, false, -5},
        {"uncompressed thumbnail", std::vector<Entry>{Short(259, 1)}, true, 1},
        {"JPEG thumbnail", JpegThumbnailIfd(), true, 6},
        {"JPEG thumbnail without its length", std::vector<Entry>{Short(259, 6), Long(513, 10)}, false, 6},
        {"JPEG thumbnail without its offset", std::vector<Entry>{Short(259, 6), Long(514, 10)}, false, 6},
        {"JPEG thumbnail whose length is text",
         std::vector<Entry>{Short(259, 6), Long(513, 1), Ascii(514, "1")}, false, 6},
    };
    for (bool little : {true, false}) {
        for (const Case& c : cases) {
            ExifLayout layout = Layout(little, {});
            layout.ifd1 = c.ifd1;
            const auto loaded = Load(layout);
            ASSERT_TRUE(loaded->loaded) << c.name;
            std::int32_t compression = -5;
            EXPECT_EQ(loaded->exif.CheckThumbnail(compression), c.passes)
                << OrderName(little) << " " << c.name;
            EXPECT_EQ(compression, c.compression) << OrderName(little) << " " << c.name;
        }
    }
}
