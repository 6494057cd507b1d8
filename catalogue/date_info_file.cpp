#include "catalogue/image_catalogue.h"
#include "catalogue/info_file.h"

void ImageCatalogue::WriteDateInfoFile(const std::string& filePath, int dateFolder) {
    const std::vector<ImageEntry> former = ReadInfoFile(filePath, nullptr);
    int filed = 0;
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].dateFolder == dateFolder)
            ++filed;
    }
    const bool written = WriteInfoFile(filePath, filed + static_cast<int>(former.size()), [&](std::FILE* file) {
        for (const ImageEntry& entry : former)
            entry.WriteEntryLine(file);
        for (int i = 0; i < count; ++i) {
            if (entries[static_cast<size_t>(i)].dateFolder == dateFolder)
                entries[static_cast<size_t>(i)].WriteEntryLine(file);
        }
    });
    if (!written)
        return;
    // Once listed, a picture must not be listed again by the call for another date.
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].dateFolder == dateFolder)
            entries[static_cast<size_t>(i)].dateFolder = 0;
    }
}
