#include "catalogue/info_file.h"

#include <cstdio>

#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "platform/file_stream.h"
#include "platform/file_system.h"

namespace {

void WriteText(std::FILE* file, const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }

void WriteLine(std::FILE* file, const std::string& text) {
    WriteText(file, text);
    std::fputs(info_file::LineEnd, file);
}

// Writes and closes the new file; any failure on the way, the close included, counts.
bool WriteComplete(platform::FilePtr file, int entryCount, const std::function<void(std::FILE*)>& writeEntries) {
    WriteLine(file.get(), info_file::Header);
    WriteLine(file.get(), std::to_string(entryCount));
    writeEntries(file.get());
    const bool written = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && written;
}

} // namespace

void ImageEntry::WriteEntryLine(std::FILE* file) const {
    for (const std::string& comment : comments)
        WriteLine(file, comment);
    const std::string name = LastComponent(path, '\\');
    WriteText(file, name);
    std::fprintf(file, ",%d,%d,", rotation, selected);
    WriteLine(file, note);
}

bool WriteInfoFile(const std::string& filePath, int entryCount, const std::function<void(std::FILE*)>& writeEntries) {
    // Beside the old file, so that the replacement is a rename within one folder.
    const std::string newFile = filePath + ".new";
    platform::FilePtr file = platform::OpenFile(newFile, "wb");
    if (!file)
        return false;
    if (!WriteComplete(std::move(file), entryCount, writeEntries) || !platform::ReplaceFileWith(newFile, filePath)) {
        platform::RemoveFile(newFile);
        return false;
    }
    return true;
}
