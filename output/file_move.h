#pragma once

#include <string>
#include <vector>

// One file moved from one path to another.
struct FileMove {
    std::string from;
    std::string to;
};

// The move that took the file at path away, or null: the paths name one file when they differ only in
// the case of ASCII letters or in doubled separators, as a typed folder and a scanned one may.
const FileMove* MoveOfFile(const std::vector<FileMove>& moves, const std::string& path);
