#pragma once

#include <string>

#include "view/folder_stepping.h"

// The folders on disk, asked through the platform's search.
class DiskPictureFolders : public PictureFolderProbe {
public:
    bool HoldsPictures(const std::string& folder) const override;
    std::string FirstSubfolder(const std::string& folder) const override;
};
