#include <cstdio>
#include <initializer_list>

#include "catalogue/path_string.h"
#include "platform/file_system.h"
#include "view/point_file.h"

bool WritePointFile(const std::string& filePath, const ImageEntry& entry, const std::string& pdSetting) {
    const std::string text = PointFileText(entry.pupil1, entry.pupil2, entry.pd, pdSetting);
    return platform::WriteFileWhole(filePath, [&](std::FILE* file) { std::fwrite(text.data(), 1, text.size(), file); });
}

namespace {

// Removes what a failed placing left beside the destination.
void RemoveFiles(std::initializer_list<const std::string*> paths) {
    for (const std::string* path : paths)
        platform::RemoveFile(*path);
}

// Puts the picture and its point file into their places in the destination as a pair: both take the
// place of what was there, or neither does, so that no point file is left beside a picture it was not
// made for. Both are first written beside their places; the earlier point file then steps aside, which
// is also where one held open by another program shows, and comes back if the picture cannot follow.
// The destination may be the picture's own folder: the picture is already there and only the point
// file is placed.
bool PlacePictureWithPointFile(const std::string& source, const std::string& copy, const std::string& text) {
    const bool pictureInPlace = platform::IsSameFile(source, copy);
    const std::string pointFile = copy + point_file::Extension;
    const std::string newPicture = copy + ".new";
    const std::string newPointFile = pointFile + ".new";
    const std::string earlierPointFile = pointFile + ".old";
    if (!platform::WriteNewFile(newPointFile, [&](std::FILE* file) { std::fwrite(text.data(), 1, text.size(), file); }))
        return false;
    if (!pictureInPlace && !platform::CopyFileReplacing(source, newPicture)) {
        RemoveFiles({&newPointFile, &newPicture});
        return false;
    }
    const bool hadPointFile = platform::PathExists(pointFile);
    if (hadPointFile && !platform::ReplaceFileWith(pointFile, earlierPointFile)) {
        RemoveFiles({&newPointFile, &newPicture});
        return false;
    }
    if (!platform::ReplaceFileWith(newPointFile, pointFile)) {
        if (hadPointFile)
            platform::ReplaceFileWith(earlierPointFile, pointFile);
        RemoveFiles({&newPointFile, &newPicture});
        return false;
    }
    if (!pictureInPlace && !platform::ReplaceFileWith(newPicture, copy)) {
        if (hadPointFile)
            platform::ReplaceFileWith(earlierPointFile, pointFile);
        else
            platform::RemoveFile(pointFile);
        platform::RemoveFile(newPicture);
        return false;
    }
    if (hadPointFile)
        platform::RemoveFile(earlierPointFile);
    return true;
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
        PlacePictureWithPointFile(entry.path, copy, PointFileText(entry.pupil1, entry.pupil2, entry.pd, pdSetting));
    }
    return 0;
}
