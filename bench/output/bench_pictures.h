#pragma once

#include <chrono>
#include <string>
#include <vector>

// What the finishing benchmarks share: a folder of their own, camera-sized pictures on the disk
// before any timing starts, and a clock.
namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The benchmark's folder in the system's temporary folder.
std::string TempFolder(const std::string& name);

// Removes the files of folder and of its folders, and the folders themselves.
void RemoveTree(const std::string& folder);

// count pictures IMG_0001.JPG ... in source, each a real camera's file (so that the shooting date is
// read as from a card) padded behind its end to bytes with bytes of its own, seeded by seed, and
// stored on the disk, as a card's pictures are, so that no timing pays for writing them out.
bool MakePictures(const std::string& source, int count, size_t bytes, unsigned seed, std::vector<std::string>& paths);

} // namespace bench
