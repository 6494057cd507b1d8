#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file named in code page 932 with a C library mode ("rb", "wb"); null when it cannot be opened.
// A file opened only to be read may be deleted or renamed by others meanwhile; what is read stays the
// file as it was opened.
FilePtr OpenFile(const std::string& path, const char* mode);

// Both streams are open on the same file, not merely on files of the same name: false also when either
// cannot say.
bool SameFile(std::FILE* first, std::FILE* second);

// The whole content of a file; false when it cannot be opened or a read fails.
bool ReadWholeFile(const std::string& path, std::string& contents);
// What is left of an open file, appended to contents; false when a read fails.
bool ReadToEnd(std::FILE* file, std::string& contents);

} // namespace platform
