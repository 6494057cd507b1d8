#pragma once

#include <cstdint>
#include <string>

// Questions to the file system about one path (code page 932).
class FilePath {
public:
    explicit FilePath(std::string pathText) : path(std::move(pathText)) {}

    // The path can be accessed at all.
    bool Exists() const;
    // -1 nothing of that name, 1 a directory, 0 anything else.
    int Kind() const;
    // 0 with the local last-write time (DOS date high, DOS time low) in out; 1 with out untouched.
    int FileTime(std::uint32_t& out) const;

private:
    std::string path;
};
