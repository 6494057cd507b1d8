#include <gtest/gtest.h>

#include "exif/jpeg_file.h"
#include "exif/shooting_info.h"

// Heads of real camera files (see tests/data/README.md): the reader must agree with what the cameras
// wrote, in both byte orders.
namespace {
std::string DataFile(const char* name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}
} // namespace

TEST(CameraFiles, ShootingInformationOfRealCameras) {
    struct Case {
        const char* file;
        const char* maker;
        const char* model;
        const char* date;
        std::int32_t width;
        std::int32_t height;
        const char* focal;
        const char* fNumber;
        const char* exposure;
        const char* bias;
        const char* iso;
        const char* maxAperture;
        const char* flash;
    };
    const Case cases[] = {
        {"canon_sd600_ii.jpg", "Canon", "Canon PowerShot SD600", "2006/08/03 16:29:38", 2816, 2112, "5.8",
         "2.8", "1/1512", "", "", "2.8", "Off"},
        {"canon_sd1200_mm.jpg", "Canon", "Canon PowerShot SD1200 IS", "2010/06/20 20:07:39", 3648, 2736,
         "9.68", "3.5", "1/10", "", "800", "3.5", "Off"},
        {"polaroid_i532_flash.jpg", "Polaroid", "Polaroid i532", "2013/02/05 23:12:09", 1600, 1200, "5.95",
         "2.9", "1/60", "", "100", "2.9", "On"},
    };
    for (const Case& c : cases) {
        ShootingInfo info;
        ASSERT_EQ(ReadShootingInfo(info, DataFile(c.file)), 0) << c.file << ": " << info.errorText;
        EXPECT_EQ(info.compression, 6) << c.file;
        EXPECT_EQ(info.maker, c.maker) << c.file;
        EXPECT_EQ(info.model, c.model) << c.file;
        EXPECT_EQ(info.dateTimeOriginal, c.date) << c.file;
        EXPECT_EQ(info.pixelWidth, c.width) << c.file;
        EXPECT_EQ(info.pixelHeight, c.height) << c.file;
        EXPECT_EQ(info.focalLength, c.focal) << c.file;
        EXPECT_EQ(info.fNumber, c.fNumber) << c.file;
        EXPECT_EQ(info.exposureTime, c.exposure) << c.file;
        EXPECT_EQ(info.exposureBias, c.bias) << c.file;
        EXPECT_EQ(info.isoSpeed, c.iso) << c.file;
        EXPECT_EQ(info.maxAperture, c.maxAperture) << c.file;
        EXPECT_EQ(info.flash, c.flash) << c.file;
    }
}

TEST(CameraFiles, ExifWithoutExifIfdFallsBackToTheFrameSize) {
    // A whole small picture whose Exif data holds IFD0 alone.
    ShootingInfo info;
    EXPECT_EQ(ReadShootingInfo(info, DataFile("orientation_f1.jpg")), -4);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_EQ(ReadJpegFrameSize(DataFile("orientation_f1.jpg"), width, height), 0);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 80);
}
