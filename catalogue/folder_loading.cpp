#include "catalogue/folder_loading.h"

#include "catalogue/file_path.h"
#include "catalogue/file_times.h"
#include "catalogue/info_file.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "catalogue/picture_files.h"

void LoadFolder(ImageCatalogue& catalogue, const std::string& folder) {
    if (LoadInfoFile(catalogue, folder) == 0)
        return;
    FileList pictures;
    AddPictureFiles(folder, pictures);
    catalogue.Fill(pictures);
    catalogue.current = 0;
    ReadTimesAndSort(catalogue);
}

int LoadInfoFile(ImageCatalogue& catalogue, const std::string& folder) {
    std::string filePath = folder;
    AppendComponent(filePath, info_file::FileName, '\\');
    if (!FilePath(filePath).Exists())
        return -999;
    catalogue.Fill(ReadInfoFile(filePath, &folder));
    catalogue.current = 0;
    if (catalogue.count == 0)
        return -1;
    ReadTimesAndSort(catalogue);
    return 0;
}
