#include "catalogue/card_loading.h"

#include "catalogue/camera_card.h"
#include "catalogue/file_times.h"
#include "catalogue/picture_files.h"
#include "catalogue/upright_turn.h"

void LoadCameraCard(ImageCatalogue& catalogue, int showLast, int searchFloppy, int autoRotate) {
    FileList folders;
    FindCameraFolders(folders, searchFloppy);
    FileList pictures;
    while (const std::string* folder = folders.Next())
        AddPictureFiles(*folder, pictures);

    catalogue.Fill(pictures);
    AwaitUprightTurns(catalogue.Pictures(), autoRotate);
    catalogue.current = 0;
    ReadTimesAndSort(catalogue);
    if (showLast != 0 && catalogue.count != 0)
        catalogue.current = catalogue.count - 1;
}
