// The JPEG round trip of the test pictures, through the same libjpeg-turbo the program decodes with.
#include "tests/support/eye_picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "decode/jpeg_decode.h"

namespace {

// Everything the library touches lives here, outside the frame that sets the jump, so that nothing is
// left indeterminate by the jump back from an error.
struct Encoding {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump;
    unsigned char* file = nullptr;
    unsigned long size = 0;
};

void JumpBack(j_common_ptr cinfo) { std::longjmp(static_cast<Encoding*>(cinfo->client_data)->jump, 1); }

// Holds no object with a destructor: an error jumps back into it.
bool RunEncoder(Encoding& encoding, const EyePicture& picture, int quality) {
    jpeg_compress_struct* cinfo = &encoding.cinfo;
    cinfo->err = jpeg_std_error(&encoding.errors);
    encoding.errors.error_exit = JumpBack;
    cinfo->client_data = &encoding;
    if (setjmp(encoding.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &encoding.file, &encoding.size);
    cinfo->image_width = static_cast<JDIMENSION>(picture.width);
    cinfo->image_height = static_cast<JDIMENSION>(picture.height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    // The defaults sample colour at half the resolution both ways, as cameras do.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.bytes.data() + cinfo->next_scanline * picture.stride);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodeJpeg(const EyePicture& picture, int quality) {
    Encoding encoding;
    const bool encoded = RunEncoder(encoding, picture, quality);
    std::vector<std::uint8_t> file;
    if (encoded)
        file.assign(encoding.file, encoding.file + encoding.size);
    // The library allocates the file's memory with malloc, also when it failed half-way.
    std::free(encoding.file);
    return file;
}

bool DecodeJpegPicture(const std::vector<std::uint8_t>& file, EyePicture& picture) {
    DecodedBgrPicture decoded;
    if (DecodeJpegInFullBgr(file.data(), file.size(), JpegFullPixelLimit, decoded) != JpegDecodeOk || !decoded.complete)
        return false;
    picture.width = decoded.width;
    picture.height = decoded.height;
    picture.stride = static_cast<std::ptrdiff_t>(decoded.RowBytes());
    // The decoder holds its rows in memory of its own kind: the test pictures take a copy.
    picture.bytes.assign(decoded.bytes.begin(), decoded.bytes.end());
    return true;
}
