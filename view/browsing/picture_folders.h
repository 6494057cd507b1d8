#pragma once

#include <string>

#include "view/browsing/folder_stepping.h"

// The folders on disk. One search per folder: stepping may look into a thousand empty folders for one
// key, and under Wine each search costs about as much as the whole of a small folder's loading.
class DiskPictureFolders : public PictureFolderProbe {
public:
    FolderContents Look(const std::string& folder) const override;
};
