#include "catalogue/info_file.h"

#include <cstdio>

#include "catalogue/info_file_format.h"
#include "catalogue/info_file_text.h"
#include "platform/file_system.h"

namespace {

void WriteText(std::FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

void WriteLine(std::FILE* file, const std::string& text) {
    WriteText(file, text);
    std::fputs(info_file::LineEnd, file);
}

} // namespace

void ImageEntry::WriteEntryLine(std::FILE* file) const { WriteText(file, EntryLineText(*this)); }

bool WriteInfoFile(const std::string& filePath, int entryCount, const std::function<void(std::FILE*)>& writeEntries) {
    return platform::WriteFileWhole(filePath, [&](std::FILE* file) {
        WriteLine(file, info_file::Header);
        WriteLine(file, std::to_string(entryCount));
        writeEntries(file);
    });
}
