#include <gtest/gtest.h>

#include "exif/jpeg_file.h"
#include "jpeg_fixture.h"

using namespace fixture;

namespace {

const Bytes Soi = {0xFF, 0xD8};
const Bytes Eoi = {0xFF, 0xD9};

Bytes Jfif() {
    return Segment(0xE0, Text(std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
}

// A frame header of the given marker (SOF0 0xC0 to SOF15) for a picture of width x height.
Bytes Frame(std::uint8_t marker, int width, int height) {
    return Segment(marker,
                   {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                    static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 1, 1, 0x11, 0});
}

} // namespace

TEST(ReadExifSegment, ResultCodesAndPayload) {
    const Bytes exif = ExifPayload(ExifLayout{});
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        int result;
        Bytes payload;
    };
    Bytes cutShort = Concat({Soi, Segment(0xE1, Text(std::string("Exif\0\0ab", 8)))});
    cutShort.resize(cutShort.size() - 3);
    const Case cases[] = {
        {"missing file", std::nullopt, -1, {}},
        {"empty file", Bytes{}, -1, {}},
        {"a lone 0xFF: the missing byte counts as 0", Bytes{0xFF}, -2, {}},
        {"not a JPEG", Text("GIF89a"), -2, {}},
        {"SOI alone", Soi, -3, {}},
        {"JFIF first, Exif second", Concat({Soi, Jfif(), Segment(0xE1, exif)}), -3, {}},
        {"Exif directly after SOI", CameraJpeg(exif), 0, exif},
        {"segment cut short by the file's end", cutShort, 0, Text(std::string("Exif\0\0\0\0", 8))},
        {"length below 2", Concat({Soi, {0xFF, 0xE1, 0, 1}, Text("Exif")}), 0, {}},
        {"length 2", Concat({Soi, {0xFF, 0xE1, 0, 2}, Text("Exif")}), 0, {}},
    };
    for (const Case& c : cases) {
        const std::string path = c.file ? WriteFile("segment.jpg", *c.file) : TempPath("does_not_exist.jpg");
        Bytes payload = {1, 2, 3};
        EXPECT_EQ(ReadExifSegment(path, payload), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(payload, c.payload) << c.name;
        }
    }
}

TEST(ReadExifSegment, ReadsTheLongestSegment) {
    Bytes exif = ExifPayload(ExifLayout{});
    exif.resize(65533, 0x5A);
    Bytes payload;
    ASSERT_EQ(ReadExifSegment(WriteFile("long.jpg", CameraJpeg(exif)), payload), 0);
    EXPECT_EQ(payload, exif);
}

TEST(ReadJpegFrameSize, WalksTheMarkersToTheFrameHeader) {
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        int result;
        std::int32_t width;
        std::int32_t height;
    };
    const Bytes dht = Segment(0xC4, Bytes(20, 0));
    Bytes nearEdge = Concat({Soi, Segment(0xE1, Bytes(20480 - 2 - 4 - 6, 0))});
    nearEdge.insert(nearEdge.end(), {0xFF, 0xC0, 0, 11, 8, 0});
    nearEdge.resize(20480 + 20, 0x11);
    Bytes pastWindow = Concat({Soi, Segment(0xE1, Bytes(20480, 0)), Frame(0xC0, 640, 480)});
    Bytes jumpBack = Concat({Soi, Segment(0xE1, Bytes(65532, 0)), Frame(0xC0, 640, 480)});
    const Case cases[] = {
        {"missing file", std::nullopt, -1, 0, 0},
        {"empty file", Bytes{}, -1, 0, 0},
        {"a lone 0xFF", Bytes{0xFF}, -2, 0, 0},
        {"baseline camera file", CameraJpeg(ExifPayload(ExifLayout{}), 2816, 2112), 0, 2816, 2112},
        {"JFIF picture", Concat({Soi, Jfif(), dht, Frame(0xC0, 640, 480), Eoi}), 0, 640, 480},
        {"extended sequential (SOF1)", Concat({Soi, Frame(0xC1, 100, 200), Eoi}), 0, 100, 200},
        {"progressive (SOF2)", Concat({Soi, Jfif(), Frame(0xC2, 1024, 768), Eoi}), 0, 1024, 768},
        {"lossless (SOF3)", Concat({Soi, Frame(0xC3, 7, 9), Eoi}), 0, 7, 9},
        {"SOF5 is skipped like any segment", Concat({Soi, Frame(0xC5, 1, 1), Frame(0xC0, 33, 44), Eoi}), 0,
         33, 44},
        {"only a SOF9 frame: the walk runs into zeros", Concat({Soi, Frame(0xC9, 1, 1), Eoi}), -3, 0, 0},
        {"a byte other than 0xFF where a marker begins", Concat({Soi, {0x00, 0xC0}, Frame(0xC0, 1, 1)}), -3,
         0, 0},
        {"file ends before any frame", Concat({Soi, Jfif()}), -3, 0, 0},
        {"frame header cut by the window's edge", nearEdge, -3, 0, 0},
        {"frame header beyond the window", pastWindow, -3, 0, 0},
        // Read as signed, a length of 0xFFFE would step back onto the same marker for ever.
        {"a length of 0xFFFE steps 65536 bytes forward", jumpBack, -3, 0, 0},
        {"a length of 0 moves onto the length field", Concat({Soi, {0xFF, 0xE1, 0, 0}, Frame(0xC0, 5, 6)}),
         -3, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = c.file ? WriteFile("frame.jpg", *c.file) : TempPath("does_not_exist.jpg");
        std::int32_t width = 0;
        std::int32_t height = 0;
        EXPECT_EQ(ReadJpegFrameSize(path, width, height), c.result) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}
