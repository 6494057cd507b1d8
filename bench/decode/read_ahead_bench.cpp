// The memory the read-ahead keeps and what a step to a neighbour it read ahead saves, with camera-sized
// pictures in a frame the size of the screen's work area: the commit charge (PagefileUsage, and
// PrivateUsage) with the current picture and both neighbours decoded at the frame's scale and the
// current picture's full resolution for the magnifier, and after a walk through the card; then the
// time of a step to a picture read ahead against the time of a jump to one that was not, in the same
// run. Prints figures, asserts nothing.
//
//   bench/decode/run-read-ahead-bench.sh [BUILD_DIR]
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_timing.h"
#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "platform/file_system.h"

namespace {

void PrintCharge(const char* when) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    const double megabyte = 1024.0 * 1024.0;
    std::printf("%-52s PagefileUsage %6.1f MB (peak %6.1f MB), PrivateUsage %6.1f MB\n", when,
                counters.PagefileUsage / megabyte, counters.PeakPagefileUsage / megabyte,
                counters.PrivateUsage / megabyte);
}

PictureRequest RequestFor(const std::string& path, const RECT& box) {
    PictureRequest request;
    request.path = path;
    request.boxWidth = box.right - box.left;
    request.boxHeight = box.bottom - box.top;
    platform::ReadFileStamp(path, request.fileSize, request.writeTime);
    return request;
}

void AwaitWorker(const PictureReader& reader, int count) {
    while (reader.GetCounts().decodedByWorker < count)
        std::this_thread::yield();
}

double MegabytesOf(const DecodedPicture& picture) {
    return picture.pixels.size() * sizeof(picture.pixels[0]) / (1024.0 * 1024.0);
}

double MegabytesOf(const DecodedBgrPicture& picture) { return picture.bytes.size() / (1024.0 * 1024.0); }

template <typename PathOf> void MeasureCharge(const PathOf& path, const RECT& box) {
    PrintCharge("start");
    {
        PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
        const auto current = reader.Take(RequestFor(path(1), box));
        reader.ReadAhead({RequestFor(path(2), box), RequestFor(path(0), box)});
        AwaitWorker(reader, 2);
        std::printf("one picture at the frame's scale: %dx%d at %d/8, %.1f MB\n", current->width, current->height,
                    current->scaleEighths, MegabytesOf(*current));
        PrintCharge("current and both neighbours");
        DecodedBgrPicture full;
        DecodePictureFileInFull(path(1), full);
        std::printf("full resolution: %dx%d, %.1f MB\n", full.width, full.height, MegabytesOf(full));
        PrintCharge("current, both neighbours and the full resolution");
    }
    PrintCharge("all released");
}

// A walk through the card: each picture taken as the user steps onto it and held as the window holds
// the one it shows, its neighbours read ahead before the next step, as when the user looks at each
// for a moment; then the charge with the last one shown.
template <typename PathOf> void MeasureWalk(const PathOf& path, const RECT& box) {
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    std::shared_ptr<const DecodedPicture> shown;
    for (int i = 1; i <= 20; ++i) {
        shown = reader.Take(RequestFor(path(i), box));
        reader.ReadAhead({RequestFor(path(i + 1), box), RequestFor(path(i - 1), box)});
        // Both neighbours of the first, then the next one of each step.
        AwaitWorker(reader, i + 1);
    }
    PrintCharge("after a walk through 20 pictures, the last shown");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_ahead_bench FOLDER (with p00.jpg to p21.jpg)\n");
        return 2;
    }
    const std::string folder = argv[1];
    auto path = [&](int i) {
        char name[16];
        std::snprintf(name, sizeof(name), "\\p%02d.jpg", i);
        return folder + name;
    };
    RECT box{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &box, 0);
    int width = 0;
    int height = 0;
    {
        std::string bytes;
        platform::ReadWholeFile(platform::SystemPath(path(0)), bytes);
        ReadJpegSize(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), width, height);
    }
    std::printf("pictures %dx%d (%.1f MP)\n", width, height, width * height / 1e6);

    // The work area is what a maximized window gets here; a full HD screen needs the next larger scale.
    const RECT fullHd{0, 0, 1920, 1080};
    for (const RECT& frame : {box, fullHd}) {
        std::printf("frame %ldx%ld\n", frame.right - frame.left, frame.bottom - frame.top);
        MeasureCharge(path, frame);
        MeasureWalk(path, frame);
        PrintCharge("walk released");
    }

    // Steps: to the next picture once it was read ahead (the user looked at the current one long
    // enough), against jumps to pictures nobody read ahead, alternating in one run.
    std::vector<double> readAhead;
    std::vector<double> notReadAhead;
    {
        PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
        int decoded = 0;
        for (int round = 0; round < 5; ++round) {
            const int at = round * 4;
            reader.Take(RequestFor(path(at), box));
            reader.ReadAhead({RequestFor(path(at + 1), box)});
            AwaitWorker(reader, ++decoded);
            Clock::time_point start = Clock::now();
            reader.Take(RequestFor(path(at + 1), box));
            readAhead.push_back(MillisecondsSince(start));
            start = Clock::now();
            reader.Take(RequestFor(path(at + 3), box));
            notReadAhead.push_back(MillisecondsSince(start));
        }
        const PictureReader::Counts counts = reader.GetCounts();
        std::printf("reader: %d decoded on the calling thread, %d by the worker\n", counts.decodedHere,
                    counts.decodedByWorker);
    }
    const double ahead = Median(readAhead);
    const double cold = Median(notReadAhead);
    std::printf("step to a picture read ahead: median %.3f ms; jump to one not read ahead: median %.1f ms; "
                "ratio %.4f\n",
                ahead, cold, ahead / cold);
    return 0;
}
