#pragma once

#include <cstdio>
#include <string>
#include <vector>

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

// The head of a marking benchmark's figures: the medians are of rounds, and the reference's.
inline void PrintReferenceHead(int rounds, double reference) {
    std::printf("\nmedians of %d rounds\n", rounds);
    std::printf("%-62s %8.1f ms (reference)\n", "full decode of the picture alone", reference);
}

// One figure of a marking benchmark: the median of times, its ratio to the reference and the limit the
// ratio is held to (0: none).
inline void PrintBesideReference(const char* what, const std::vector<double>& times, double reference,
                                 double limit) {
    const double median = Median(times);
    std::printf("%-62s %8.1f ms  ratio %.4f", what, median, median / reference);
    if (limit > 0.0)
        std::printf(" (limit %.2f)", limit);
    std::printf("\n");
}
