#pragma once

#include <string>

#include "bench/bench_timing.h"
#include "decode/picture_file_decode.h"

// The marking benchmarks' reference, in ms: the full decode of the file as the zoom and the pupil's
// search need it, read and decoded at full size, three bytes a pixel.
inline double FullDecode(const std::string& path) {
    const Clock::time_point start = Clock::now();
    DecodedBgrPicture full;
    DecodePictureFileInFull(path, full);
    return MillisecondsSince(start);
}
