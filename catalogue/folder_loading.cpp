#include "app/main_dialog.h"

#include "catalogue/file_path.h"
#include "catalogue/info_file.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "catalogue/picture_files.h"

void MainDialog::LoadFolder(const std::string& folder) {
    if (LoadInfoFile(folder) == 0)
        return;
    FileList pictures;
    AddPictureFiles(folder, pictures);
    catalogue.Fill(pictures);
    catalogue.current = 0;
    catalogue.ReadTimesAndSort();
}

int MainDialog::LoadInfoFile(const std::string& folder) {
    std::string filePath = folder;
    AppendComponent(filePath, info_file::FileName, '\\');
    if (!FilePath(filePath).Exists())
        return -999;
    catalogue.Fill(ReadInfoFile(filePath, &folder));
    catalogue.current = 0;
    if (catalogue.count == 0)
        return -1;
    catalogue.ReadTimesAndSort();
    return 0;
}
