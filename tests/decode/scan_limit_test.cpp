#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_decode.h"

namespace {

constexpr int Side = 16;

// A scan of the one component: coefficients first to last, sent first (ah 0) or refined.
jpeg_scan_info Scan(int first, int last, int ah, int al) {
    jpeg_scan_info scan{};
    scan.comps_in_scan = 1;
    scan.component_index[0] = 0;
    scan.Ss = first;
    scan.Se = last;
    scan.Ah = ah;
    scan.Al = al;
    return scan;
}

// Coefficients first to last, sent with their low bits held back and then one bit a scan: bits + 1
// scans in all.
void AddPasses(std::vector<jpeg_scan_info>& scans, int first, int last, int bits) {
    scans.push_back(Scan(first, last, 0, bits));
    for (int al = bits - 1; al >= 0; --al)
        scans.push_back(Scan(first, last, al + 1, al));
}

// A grey progressive picture of 16 x 16 pixels whose file holds exactly count scans, each a valid
// part of the progression: the DC coefficients and each of the 63 AC coefficients on its own, each in
// passes of one bit. Between 64 and 704 scans.
std::string ProgressiveJpeg(int count) {
    std::vector<jpeg_scan_info> scans;
    const int extra = count - 64;
    // Every band gets at least one pass; the extra passes go to the bands in turn, at most ten each.
    for (int band = 0; band < 64; ++band) {
        const int bits = extra / 64 + (band < extra % 64 ? 1 : 0);
        AddPasses(scans, band, band, bits);
    }
    EXPECT_EQ(static_cast<int>(scans.size()), count);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = Side;
    cinfo.image_height = Side;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    cinfo.scan_info = scans.data();
    cinfo.num_scans = count;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(Side);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < Side; ++x)
            row[static_cast<size_t>(x)] = static_cast<JSAMPLE>(x * 16);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string file(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return file;
}

// Start-of-scan markers in the file: the scans it really holds.
int ScansIn(const std::string& file) {
    int scans = 0;
    for (size_t at = file.find("\xFF\xDA"); at != std::string::npos; at = file.find("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

// A legitimate progressive file has about ten scans; one with more than the decoder's limit is no
// camera's picture, and decoding all of them would only cost time: it is refused, while one at the
// limit is shown whole.
TEST(ScanLimit, APictureAtTheLimitIsShownAndOneBeyondItIsRefused) {
    const struct {
        int scans;
        int result;
    } cases[] = {{256, JpegDecodeOk}, {257, JpegDecodeRefused}, {704, JpegDecodeRefused}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.scans);
        const std::string file = ProgressiveJpeg(test.scans);
        ASSERT_EQ(ScansIn(file), test.scans);
        DecodedPicture picture;
        EXPECT_EQ(DecodeJpeg(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 8, JpegFullPixelLimit,
                             picture),
                  test.result);
        if (test.result != JpegDecodeOk) {
            EXPECT_TRUE(picture.pixels.empty());
            continue;
        }
        ASSERT_EQ(picture.width, Side);
        ASSERT_EQ(picture.height, Side);
        EXPECT_TRUE(picture.complete);
        // The left column is black, the right one nearly white: every scan was taken in.
        EXPECT_LT(picture.pixels[0] & 0xFF, 0x10u);
        EXPECT_GT(picture.pixels[Side - 1] & 0xFF, 0xE0u);
    }
}

} // namespace
