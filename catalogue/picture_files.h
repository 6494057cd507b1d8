#pragma once

#include <string>

#include "catalogue/file_list.h"

// Adds the path of every JPEG file of folder (named "*.jpg" in any letter case), in the order the
// platform finds them.
void AddPictureFiles(const std::string& folder, FileList& pictures);
