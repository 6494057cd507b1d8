#include "catalogue/path_string.h"
#include "platform/file_system.h"
#include "view/point_file.h"

bool WritePointFile(const std::string& filePath, const ImageEntry& entry, const std::string& pdSetting) {
    const std::string text = PointFileText(entry.pupil1, entry.pupil2, entry.pd, pdSetting);
    return platform::WriteFileWhole(filePath, [&](std::FILE* file) { std::fwrite(text.data(), 1, text.size(), file); });
}

namespace {

// Copies the picture unless the destination already is that very file (a destination folder that is
// the picture's own folder): copying a file onto itself fails, yet the picture is there.
bool PlacePictureCopy(const std::string& source, const std::string& copy) {
    return platform::IsSameFile(source, copy) || platform::CopyFileReplacing(source, copy);
}

} // namespace

int ExportMarkedImages(ImageCatalogue& catalogue, const std::string& destinationFolder, bool noCopy,
                       const std::string& pdSetting) {
    catalogue.current = 0;
    for (int i = 0; i < catalogue.count; ++i) {
        const ImageEntry& entry = catalogue.entries[static_cast<size_t>(i)];
        if (!entry.selected)
            continue;
        catalogue.current = i;
        if (!catalogue.HasPupilMarks(i))
            continue;
        if (noCopy) {
            WritePointFile(entry.path + point_file::Extension, entry, pdSetting);
            continue;
        }
        std::string copy = destinationFolder;
        AppendComponent(copy, LastComponent(entry.path, '\\'), '\\');
        if (PlacePictureCopy(entry.path, copy))
            WritePointFile(copy + point_file::Extension, entry, pdSetting);
    }
    return 0;
}
