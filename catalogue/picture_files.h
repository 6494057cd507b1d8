#pragma once

#include <string>

#include <vector>

#include "catalogue/file_list.h"
#include "catalogue/image_catalogue.h"

// Adds the path of every JPEG file of folder (named "*.jpg" in any letter case), in the order the
// platform finds them.
void AddPictureFiles(const std::string& folder, FileList& pictures);

// Appends a fresh entry (not selected, not turned, no note) for every picture file of folder that
// pictures does not hold yet: a picture copied in after the folder's information file was written,
// one whose name the file cannot carry, or one the file lost. Names are matched as the file system
// matches them, without regard to letter case.
void AddUnlistedPictures(const std::string& folder, std::vector<ImageEntry>& pictures);
