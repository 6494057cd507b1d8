#include "catalogue/folder_loading.h"

#include <utility>
#include <vector>

#include "catalogue/file_path.h"
#include "catalogue/info_file.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "catalogue/picture_files.h"
#include "catalogue/upright_turn.h"

void LoadFolder(ImageCatalogue& catalogue, const std::string& folder, int autoRotate) {
    if (LoadInfoFile(catalogue, folder, autoRotate) == 0)
        return;
    std::vector<ImageEntry> pictures;
    AddPictureFiles(folder, pictures);
    catalogue.Fill(std::move(pictures));
    AwaitUprightTurns(catalogue.Pictures(), autoRotate);
    catalogue.current = 0;
    catalogue.SortByFileTime();
}

int LoadInfoFile(ImageCatalogue& catalogue, const std::string& folder, int autoRotate) {
    std::string filePath = folder;
    AppendComponent(filePath, info_file::FileName, '\\');
    if (!FilePath(filePath).Exists())
        return -999;
    std::vector<ImageEntry> pictures = ReadInfoFile(filePath, &folder);
    // A file that yields no picture leaves the folder to the scan; otherwise the pictures it does not
    // list join the ones it does, or they would stay out of sight while they sit in the folder.
    if (!pictures.empty()) {
        const size_t listedCount = pictures.size();
        AddUnlistedPictures(folder, pictures);
        AwaitUprightTurns({pictures.data() + listedCount, pictures.data() + pictures.size()}, autoRotate);
    }
    catalogue.Fill(std::move(pictures));
    catalogue.current = 0;
    if (catalogue.count == 0)
        return -1;
    catalogue.SortByFileTime();
    return 0;
}
