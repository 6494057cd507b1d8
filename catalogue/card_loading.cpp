#include "catalogue/card_loading.h"

#include <utility>
#include <vector>

#include "catalogue/camera_card.h"
#include "catalogue/picture_files.h"
#include "catalogue/upright_turn.h"

void LoadCameraCard(ImageCatalogue& catalogue, int showLast, int searchFloppy, int autoRotate) {
    FileList folders;
    FindCameraFolders(folders, searchFloppy);
    std::vector<ImageEntry> pictures;
    while (const std::string* folder = folders.Next())
        AddPictureFiles(*folder, pictures);

    catalogue.Fill(std::move(pictures));
    AwaitUprightTurns(catalogue.Pictures(), autoRotate);
    catalogue.current = 0;
    catalogue.SortByFileTime();
    if (showLast != 0 && catalogue.count != 0)
        catalogue.current = catalogue.count - 1;
}
