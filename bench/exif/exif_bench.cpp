// Shooting information read from 1,000 camera files per second, beside libexif reading the same
// files in the same run. Prints figures only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "exif/shooting_info.h"
#include "libexif_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 1000;
constexpr int Rounds = 5;
const char* const Sources[] = {"canon_sd600_ii.jpg", "canon_sd1200_mm.jpg", "polaroid_i532_flash.jpg"};

// Clears the folder first, so files left by an earlier run cannot mix in. The sources take turns
// by i % 3, so files 0, 1 and 2 are one of each, and file 3 is the first source again.
std::vector<std::string> MakeFiles(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < FileCount; ++i) {
        const fs::path source =
            fs::path(BENCH_DATA_DIR) / Sources[static_cast<std::size_t>(i) % std::size(Sources)];
        // Counting from 1000 keeps the numbers four digits wide, IMG_1000.JPG to IMG_1999.JPG.
        const fs::path target = folder / ("IMG_" + std::to_string(1000 + i) + ".JPG");
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        files.push_back(target.string());
    }
    return files;
}

// The best of a few rounds over all files, after the first has brought them into the file cache.
template <typename Read>
double FilesPerSecond(const std::vector<std::string>& files, Read read, long& checksum) {
    double best = 0.0;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        // The results go into the caller's checksum, which main prints, so the compiler cannot
        // drop the reads as unused.
        for (const std::string& file : files)
            checksum += read(file);
        const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
        // With 1000 files, a round of 0.5 s gives 2000 files/s. Keeping the largest figure stops a
        // round slowed by other load from lowering the result.
        best = std::max(best, static_cast<double>(files.size()) / seconds.count());
    }
    return best;
}

// Gives ReadShootingInfo the shape FilesPerSecond calls: a path in, a number out. The result code
// and three text lengths make the sum depend on what was read, and a new ShootingInfo for each
// file carries nothing over from the last.
long ReadOwn(const std::string& file) {
    ShootingInfo info;
    const int result = ReadShootingInfo(info, file);
    return result +
           static_cast<long>(info.fNumber.size() + info.exposureTime.size() + info.dateTimeOriginal.size());
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / "imageloader_exif_bench";
    const std::vector<std::string> files = MakeFiles(folder);

    std::printf("files: %d camera JPEG heads of %zu models, best of %d rounds\n", FileCount,
                std::size(Sources), Rounds);
    for (std::size_t i = 0; i < std::size(Sources); ++i) {
        ShootingInfo info;
        // files[i] is a copy of Sources[i], because MakeFiles deals the sources out in order from
        // index 0. One line per model lets a reader compare both readers' texts before the
        // timings.
        const int result = ReadShootingInfo(info, files[i]);
        std::printf("  own (result %d): %s | %s | %s mm | F%s | %s sec | ISO %s\n", result,
                    info.model.c_str(), info.dateTimeOriginal.c_str(), info.focalLength.c_str(),
                    info.fNumber.c_str(), info.exposureTime.c_str(), info.isoSpeed.c_str());
        if (LibexifAvailable())
            std::printf("  libexif:         %s\n", LibexifSummary(files[i]).c_str());
    }

    // One sum runs through both measurements. It exists to be printed and is no measure of
    // agreement between the readers.
    long checksum = 0;
    const double own = FilesPerSecond(files, ReadOwn, checksum);
    std::printf("ReadShootingInfo: %.0f files/s\n", own);
    if (LibexifAvailable()) {
        const double library = FilesPerSecond(files, ReadWithLibexif, checksum);
        std::printf("libexif %s (exif_data_new_from_file, text of the same 14 tags): %.0f files/s\n",
                    LibexifVersion(), library);
        // Above 1 means ReadShootingInfo is the faster: 3000 against 1500 files/s prints 2.00.
        std::printf("ratio ReadShootingInfo / libexif: %.2f\n", own / library);
    } else {
        std::printf("libexif: not built in (pkg-config found no libexif)\n");
    }
    std::printf("(checksum %ld)\n", checksum);
    fs::remove_all(folder);
    return 0;
}
