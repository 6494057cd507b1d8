#include <cstdint>
#include <string>

#include "exif/jpeg_file.h"
#include "input_file.h"

// The marker walk that gives "撮影情報" a picture's size when its Exif data cannot be read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = fuzz::WriteInputFile(data, size);
    std::int32_t width = -1;
    std::int32_t height = -1;
    const int result = ReadJpegFrameSize(path, width, height);
    fuzz::Expect(result == 0 || result == -1 || result == -2 || result == -3, "frame size result code");
    fuzz::Expect((result == -1) == (size == 0), "-1 exactly for an empty file");
    if (result == 0) {
        fuzz::Expect(width >= 0 && width <= 0xFFFF && height >= 0 && height <= 0xFFFF, "a size from a 16-bit field");
    } else {
        fuzz::Expect(width == -1 && height == -1, "a failed walk leaves the size alone");
    }
    return 0;
}
