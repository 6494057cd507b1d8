#include "catalogue/card_loading.h"

#include <utility>

#include "catalogue/camera_card.h"
#include "catalogue/picture_files.h"
#include "catalogue/upright_turn.h"

std::vector<ImageEntry> ReadCardPictures(const std::string& root) {
    std::vector<ImageEntry> pictures;
    if (root.empty())
        return pictures;
    FileList folders;
    AddCardPictureFolders(root, folders);
    while (const std::string* folder = folders.Next())
        AddPictureFiles(*folder, pictures);
    return pictures;
}

std::string LoadCameraCard(ImageCatalogue& catalogue, int showLast, int searchFloppy, int autoRotate) {
    const std::string root = FindCameraCard(searchFloppy);
    catalogue.Fill(ReadCardPictures(root));
    AwaitUprightTurns(catalogue.Pictures(), autoRotate);
    catalogue.current = 0;
    catalogue.SortByFileTime();
    if (showLast != 0 && catalogue.count != 0)
        catalogue.current = catalogue.count - 1;
    return root;
}
