#include "catalogue/date_info_entries.h"
#include "catalogue/image_catalogue.h"
#include "catalogue/info_file.h"
#include "catalogue/upright_turn.h"

void ImageCatalogue::WriteDateInfoFile(const std::string& filePath, int dateFolder) {
    std::vector<const ImageEntry*> filed;
    for (int i = 0; i < count; ++i) {
        ImageEntry& entry = entries[static_cast<size_t>(i)];
        if (entry.dateFolder != dateFolder)
            continue;
        ApplyUprightTurn(entry);
        filed.push_back(&entry);
    }
    const std::vector<ImageEntry> listed = MergeDateFolderEntries(ReadInfoFile(filePath, nullptr), filed);
    const bool written = WriteInfoFile(filePath, static_cast<int>(listed.size()), [&](std::FILE* file) {
        for (const ImageEntry& entry : listed)
            entry.WriteEntryLine(file);
    });
    if (!written)
        return;
    // Once listed, a picture must not be listed again by the call for another date.
    for (int i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].dateFolder == dateFolder)
            entries[static_cast<size_t>(i)].dateFolder = 0;
    }
}
