#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exif/exif_tags.h"
#include "jpeg_fixture.h"
#include "platform/file_stream.h"

// Writes the seed inputs of the fuzz targets into the folder given as the argument, one folder per
// target. The pictures come from the Exif tests' fixture builders; the texts are cases of the
// settings and information file tests. The seeds in fuzz/corpus were made by this program.

using namespace fixture;
using namespace exif_tags;

namespace {

std::string folder;
int failures = 0;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string path = folder + "/" + target + "/" + name;
    platform::FilePtr file = platform::OpenFile(path, "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failures;
    }
}

void Seed(const std::string& target, const std::string& name, const std::string& text) {
    Seed(target, name, Bytes(text.begin(), text.end()));
}

// A camera's Exif data with every tag the reader looks up: the APEX values beside their direct
// counterparts.
ExifLayout Camera(bool littleEndian) {
    ExifLayout layout = CameraLayout(littleEndian);
    layout.exifIfd->push_back(Rational(ApertureValue, 3, 1));
    layout.exifIfd->push_back(SRational(ShutterSpeedValue, 223, 32));
    return layout;
}

// One entry of every field type, short ones inside their entries and long ones behind the IFD.
ExifLayout EveryType() {
    ExifLayout layout;
    layout.exifIfd = std::vector<Entry>{Values(100, 1, {1, 255}),
                                        Ascii(101, "ascii text longer than four"),
                                        Values(102, 3, {1, 65535, 3}),
                                        Values(103, 4, {70000}),
                                        Values(104, 5, {1, 3, 2, 3}),
                                        Values(105, 6, {-1}),
                                        Undefined(106, std::string("\0\1\2\3\4\5", 6)),
                                        Values(107, 8, {-2, 2}),
                                        Values(108, 9, {-70000}),
                                        Values(109, 10, {-1, 3}),
                                        Values(110, 11, {0x3F800000}),
                                        Values(111, 12, {0x3FF0000000000000})};
    layout.ifd1 = std::vector<Entry>{Short(Compression, 1)};
    return layout;
}

// Two points and a distance as the point file target takes them: raw doubles, then the "pd" setting.
std::string Points(const double (&numbers)[5], const std::string& pdSetting) {
    std::string bytes(sizeof(numbers), '\0');
    std::memcpy(bytes.data(), numbers, sizeof(numbers));
    return bytes + pdSetting;
}

Bytes Jfif() { return Segment(0xE0, Text(std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14))); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER (with a folder per fuzz target in it)\n", argv[0]);
        return 2;
    }
    folder = argv[1];

    Seed("exif_reader", "camera_ii.jpg", CameraJpeg(ExifPayload(Camera(true))));
    Seed("exif_reader", "camera_mm.jpg", CameraJpeg(ExifPayload(Camera(false))));
    Seed("exif_reader", "every_type.jpg", CameraJpeg(ExifPayload(EveryType())));
    Seed("exif_reader", "jfif_first.jpg", Concat({{0xFF, 0xD8}, Jfif(), Segment(0xE1, ExifPayload(Camera(true)))}));

    Seed("jpeg_frame_size", "camera.jpg", CameraJpeg(ExifPayload(Camera(true)), 2816, 2112));
    Seed("jpeg_frame_size", "jfif_progressive.jpg",
         Concat({{0xFF, 0xD8},
                 Jfif(),
                 Segment(0xC4, Bytes(20, 0)),
                 Segment(0xC2, {8, 3, 0, 4, 0, 1, 1, 0x11, 0}),
                 {0xFF, 0xD9}}));
    Seed("jpeg_frame_size", "sof5_then_sof0.jpg",
         Concat({{0xFF, 0xD8},
                 Segment(0xC5, {8, 0, 1, 0, 1, 1, 1, 0x11, 0}),
                 Segment(0xC0, {8, 0, 44, 0, 33, 1, 1, 0x11, 0}),
                 {0xFF, 0xD9}}));

    Seed(
        "settings", "plain.ini",
        "[data]\r\npd=63.5\r\nbMaxScreen=0\r\nbShowLast=1\r\nbSearchFloppy=0x1\r\nimageLibrary=D:\\\x89\xE6\x91\x9C\r\n"
        "des=%USERPROFILE%\\\x83\x66\x83\x57\x83\x4A\x83\x81\r\n");
    Seed("settings", "sections.ini",
         "; comment\r\n[other]\r\npd=1\r\n[ DATA ]\r\n  PD = \"70.0\" \r\nbMaxScreen=-12abc\n");
    Seed("settings", "utf8_bom.ini", "\xEF\xBB\xBF[data]\r\npd=55.0\r\n");
    Seed("settings", "utf16le.ini",
         std::string("\xFF\xFE[\0d\0a\0t\0a\0]\0\r\0\n\0p\0d\0=\0"
                     "6\0"
                     "0\0\r\0\n\0",
                     32));

    const std::string header = "// image loader information file\r\n";
    Seed("info_file", "two_pictures.txt", header + "2\r\na.jpg,90,1,\r\nb.jpg,0,0,memo\r\n");
    Seed("info_file", "comments.txt",
         header + "/before the count\r\n3\r\n/reviewed\r\n/twice\r\nb.jpg,0,1,\r\na.jpg,270,0,x,y\r\n/trailing\r\n");
    Seed("info_file", "rejected.txt", header + "2\nx.jpg,0,1\n..\\escape.jpg,0,1,\n\x95\x5C.jpg,-90,1,note\n");

    // The "des" value, the settings file's path, then the environment.
    Seed("variable_expansion", "nested.txt",
         "%HOME%\\\x83\x66\x83\x57\x83\x4A\x83\x81\\%SUB%\nC:\\tools\\ImageLoader.ini\nHOME=C:\\Users\\ab\n"
         "SUB=%LEAF%\\x\nLEAF=\x95\x5C\n");
    Seed("variable_expansion", "unknown_and_self.txt", "%SELF%x%NOPE%\nC:\\a.ini\nSELF=s%SELF%\nPERCENT=100%\n");
    Seed("variable_expansion", "relative.txt", ".\\backup\\%HOME%\nD:\\\x95\x5C\\ImageLoader.ini\nHOME=h\n");
    Seed("variable_expansion", "too_long.txt", "%LONG%%LONG%\nC:\\a.ini\nLONG=" + std::string(200, 'x') + "\n");

    Seed("point_file_text", "typed_distance.bin", Points({1013.5, 742.25, 1288.125, 739.0, 62.5}, "50.0"));
    Seed("point_file_text", "setting_distance.bin", Points({0.1, 1e-300, -3.0, 5e15, 0.0}, "63.5"));
    Seed("point_file_text", "extremes.bin", Points({1.7976931348623157e308, -1.7976931348623157e308, 4.9e-324,
                                                   -0.0, 0.05},
                                                  ""));
    return failures == 0 ? 0 : 1;
}
