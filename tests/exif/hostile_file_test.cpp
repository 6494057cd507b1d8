#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "exif/exif_tags.h"
#include "exif/jpeg_file.h"
#include "exif/shooting_info.h"
#include "jpeg_fixture.h"
#include "platform/file_stream.h"

// Whole files that a broken card, a crashed camera or a hand-made file may hold, read through the
// same calls as "撮影情報": each must give its defined result without reading outside its bytes (the
// native build runs this under the address and undefined-behaviour sanitizers).

using namespace fixture;
using namespace exif_tags;

namespace {

// Puts entry in the place of the entry with its tag.
void Replace(std::vector<Entry>& entries, const Entry& entry) {
    for (Entry& old : entries) {
        if (old.tag == entry.tag)
            old = entry;
    }
}

// Offsets into the payload of a file whose layout has IFD0 at TIFF offset 8.
constexpr std::size_t Tiff = 6;
constexpr std::size_t Ifd0 = Tiff + 8;

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value, bool little = true) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (little ? 8 * i : 24 - 8 * i));
}

std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// The payload offset of IFD0's next-IFD field (IFD0 of CameraLayout: Make, Model, the Exif IFD pointer).
constexpr std::size_t Ifd0Next = Ifd0 + 2 + 3 * 12;

struct Read {
    int result = 0;
    ShootingInfo info;
    std::int32_t width = 0;
    std::int32_t height = 0;
    int frameResult = 0;
};

Read ReadBoth(const std::string& path) {
    Read read;
    read.result = ReadShootingInfo(read.info, path);
    read.frameResult = ReadJpegFrameSize(path, read.width, read.height);
    return read;
}

std::string Describe(const Read& read) {
    const ShootingInfo& i = read.info;
    return std::to_string(read.result) + " [" + i.errorText + "] " + std::to_string(i.compression) + " " + i.maker +
           "|" + i.model + "|" + i.dateTimeOriginal + "|" + std::to_string(i.pixelWidth) + "x" +
           std::to_string(i.pixelHeight) + "|" + i.fNumber + "|" + i.exposureTime + "|" + i.exposureBias + "|" +
           i.flash + "|" + i.focalLength + "|" + i.maxAperture + "|" + i.isoSpeed + " frame " +
           std::to_string(read.frameResult) + " " + std::to_string(read.width) + "x" + std::to_string(read.height);
}

Bytes ReadTestFile(const char* name) {
    std::string contents;
    EXPECT_TRUE(platform::ReadWholeFile(std::string(TEST_DATA_DIR) + "/" + name, contents)) << name;
    return Bytes(contents.begin(), contents.end());
}

} // namespace

// A file that ends early reads as if the missing bytes were zeros, wherever it ends: the result of
// every cut is that of the same head padded with zeros to its full length.
TEST(HostileFiles, AHeadCutAtEveryByteReadsLikeItsZeroPaddedWhole) {
    struct Case {
        const char* name;
        Bytes whole;
        // File offset of the end of IFD0 when known: up to it, no IFD1 is named.
        std::size_t ifd0End;
        // Cuts from here on go in steps of 61 bytes, to keep the run short on a long real head.
        std::size_t everyByteUpTo;
    };
    const Case cases[] = {
        {"camera head II", CameraJpeg(ExifPayload(CameraLayout(true))), 6 + Ifd0Next, SIZE_MAX},
        {"camera head MM", CameraJpeg(ExifPayload(CameraLayout(false))), 6 + Ifd0Next, SIZE_MAX},
        // The head of a real file: IFD0, the Exif IFD with a maker note, IFD1; no frame header.
        {"real camera file MM", ReadTestFile("canon_sd1200_mm.jpg"), 0, 1024},
    };
    for (const Case& c : cases) {
        ASSERT_GT(c.whole.size(), 100u) << c.name;
        const Read whole = ReadBoth(WriteFile("whole.jpg", c.whole));
        EXPECT_EQ(whole.result, 0) << c.name;
        // Where the frame header's marker has been read, the walk ends there; zeros in place of the
        // size give a size of 0.
        std::size_t frameMarkerEnd = SIZE_MAX;
        for (std::size_t i = 2; whole.frameResult == 0 && i + 1 < c.whole.size(); ++i) {
            if (c.whole[i] == 0xFF && c.whole[i + 1] == 0xC0)
                frameMarkerEnd = i + 2;
        }
        for (std::size_t cut = 0; cut < c.whole.size(); cut += cut < c.everyByteUpTo ? 1 : 61) {
            Bytes head(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(cut));
            const Read read = ReadBoth(WriteFile("cut.jpg", head));
            if (cut == 0) {
                EXPECT_EQ(read.result, -1) << c.name;
                EXPECT_EQ(read.frameResult, -1) << c.name;
                continue;
            }
            head.resize(c.whole.size(), 0);
            const Read padded = ReadBoth(WriteFile("padded.jpg", head));
            ASSERT_EQ(Describe(read), Describe(padded)) << c.name << " cut at byte " << cut;
            const int expected = cut < 2 ? -2 : cut < 4 ? -3 : cut <= c.ifd0End ? -4 : read.result;
            EXPECT_EQ(read.result, expected) << c.name << " cut at byte " << cut;
            const int frameExpected = cut < 2 ? -2 : cut < frameMarkerEnd ? -3 : 0;
            EXPECT_EQ(read.frameResult, frameExpected) << c.name << " cut at byte " << cut;
        }
    }
}

TEST(HostileFiles, MalformedHeadsGiveTheirDefinedResults) {
    const Bytes good = CameraJpeg(ExifPayload(CameraLayout(true)));
    // The segment's payload starts behind SOI, the marker and the length field.
    constexpr std::size_t P = 6;
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes file = good;
        Put32(file, P + at, value);
        return file;
    };
    const auto withLength = [&](std::uint16_t length) {
        Bytes file = good;
        file[4] = static_cast<std::uint8_t>(length >> 8);
        file[5] = static_cast<std::uint8_t>(length);
        return file;
    };
    const auto layoutFile = [](const std::function<void(ExifLayout&)>& change) {
        ExifLayout layout = CameraLayout(true);
        change(layout);
        return CameraJpeg(ExifPayload(layout));
    };
    const std::uint32_t ifd1 = Get32(good, P + Ifd0Next);
    // The first entry of IFD0 is Make; its type field is 2 bytes behind its tag.
    const std::size_t makeType = Ifd0 + 2 + 2;

    struct Case {
        const char* name;
        Bytes file;
        int result;
        // Fields that show how far the read got: one from IFD0, two from the Exif IFD.
        std::string maker;
        std::string fNumber;
        std::string exposureTime;
        int frameResult;
    };
    Bytes makeType0 = good;
    makeType0[P + makeType] = 0;
    Bytes makeType13 = good;
    makeType13[P + makeType] = 13;
    Bytes makeType65535 = good;
    makeType65535[P + makeType] = 0xFF;
    makeType65535[P + makeType + 1] = 0xFF;
    Bytes ifd1Entries65535 = good;
    ifd1Entries65535[P + Tiff + ifd1] = 0xFF;
    ifd1Entries65535[P + Tiff + ifd1 + 1] = 0xFF;

    const Case cases[] = {
        {"intact", good, 0, "Camera Maker", "2.8", "1/125", 0},
        // Segment lengths: an empty payload, and one that runs past the end of the file (the frame
        // header's bytes and then zeros become payload).
        {"segment length 0", withLength(0), -4, "", "", "", -3},
        {"segment length 1", withLength(1), -4, "", "", "", -3},
        {"segment length 2", withLength(2), -4, "", "", "", -3},
        {"segment length 0xFFFF", withLength(0xFFFF), 0, "Camera Maker", "2.8", "1/125", -3},
        // Field types: 0 has no value, 13 and above end the IFD at that entry.
        {"Make of type 0", makeType0, 0, "", "2.8", "1/125", 0},
        {"Make of type 13 ends IFD0 before the Exif IFD pointer", makeType13, -4, "", "", "", 0},
        {"Make of type 65535", makeType65535, -4, "", "", "", 0},
        {"a type 13 entry ends the Exif IFD",
         layoutFile([](ExifLayout& l) { l.exifIfd->insert(l.exifIfd->begin() + 4, Raw(FNumber, 13, 1, 0)); }), 0,
         "Camera Maker", "", "", 0},
        // Counts near 2^31: the value would lie far outside the payload, or the count is negative.
        {"Make with count 2^31 - 1", layoutFile([](ExifLayout& l) { Replace(l.ifd0, Raw(Make, 2, 0x7FFFFFFF, 8)); }), 0,
         "", "2.8", "1/125", 0},
        {"Make with count 2^31 ends IFD0",
         layoutFile([](ExifLayout& l) { Replace(l.ifd0, Raw(Make, 2, 0x80000000u, 8)); }), -4, "", "", "", 0},
        {"FNumber with count 2^31 - 1 is absent",
         layoutFile([](ExifLayout& l) { Replace(*l.exifIfd, Raw(FNumber, 5, 0x7FFFFFFF, 8)); }), 0, "Camera Maker", "",
         "1/125", 0},
        {"FNumber with count 2^32 - 1 ends the Exif IFD",
         layoutFile([](ExifLayout& l) { Replace(*l.exifIfd, Raw(FNumber, 5, 0xFFFFFFFF, 8)); }), 0, "Camera Maker", "",
         "", 0},
        // Offsets past the payload.
        {"IFD0 offset past the payload", patched(Tiff + 4, 0x00FFFFFF), -4, "", "", "", 0},
        {"IFD0 offset 2^31", patched(Tiff + 4, 0x80000000u), -4, "", "", "", 0},
        {"IFD1 offset past the payload", patched(Ifd0Next, 0xFFFFFFF0u), -4, "Camera Maker", "2.8", "1/125", 0},
        {"IFD1 claims 65535 entries", ifd1Entries65535, 0, "Camera Maker", "2.8", "1/125", 0},
        {"Exif IFD offset past the payload", layoutFile([](ExifLayout& l) {
             l.exifIfd.reset();
             l.ifd0.push_back(Long(ExifIfdPointer, 0xFFFFFFF0u));
         }),
         0, "Camera Maker", "", "", 0},
        {"Make's value offset past the payload",
         layoutFile([](ExifLayout& l) { Replace(l.ifd0, Raw(Make, 2, 40, 0x7FFFFFF0)); }), 0, "", "2.8", "1/125", 0},
        // Chains that loop: IFD1 is IFD0 again (no thumbnail tags there), or the Exif IFD pointer
        // names IFD0; each IFD is read once, so the read ends.
        {"IFD1 is IFD0 again", patched(Ifd0Next, 8), -4, "Camera Maker", "2.8", "1/125", 0},
        {"Exif IFD pointer names IFD0", layoutFile([](ExifLayout& l) {
             l.exifIfd.reset();
             l.ifd0.push_back(Long(ExifIfdPointer, 8));
         }),
         0, "Camera Maker", "", "", 0},
        // Zero denominators everywhere at once give the defined texts of a value 0.
        {"every rational over 0", layoutFile([](ExifLayout& l) {
             l.exifIfd = std::vector<Entry>{Rational(FNumber, 28, 0), Rational(ExposureTime, 1, 0),
                                            SRational(ExposureBiasValue, 2, 0), Rational(FocalLength, 58, 0),
                                            Rational(MaxApertureValue, 95, 0)};
         }),
         0, "Camera Maker", "0", "0", 0},
    };
    for (const Case& c : cases) {
        const Read read = ReadBoth(WriteFile("hostile.jpg", c.file));
        EXPECT_EQ(read.result, c.result) << c.name << ": " << Describe(read);
        EXPECT_EQ(read.info.maker, c.maker) << c.name;
        EXPECT_EQ(read.info.fNumber, c.fNumber) << c.name;
        EXPECT_EQ(read.info.exposureTime, c.exposureTime) << c.name;
        EXPECT_EQ(read.frameResult, c.frameResult) << c.name;
    }
}
