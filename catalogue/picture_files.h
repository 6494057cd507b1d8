#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// Appends a fresh entry for every JPEG file of folder (named "*.jpg" in any letter case), in the order
// the platform finds them, with the file's time as the search found it: opening each file for its time
// would cost a card of thousands of pictures many times the search itself.
void AddPictureFiles(const std::string& folder, std::vector<ImageEntry>& pictures);

// Appends a fresh entry (not selected, not turned, no note) for every picture file of folder that
// pictures does not hold yet: a picture copied in after the folder's information file was written,
// one whose name the file cannot carry, or one the file lost. Names are matched as the file system
// matches them, without regard to letter case. Every picture gets its file time, from the same search
// where it found the picture.
void AddUnlistedPictures(const std::string& folder, std::vector<ImageEntry>& pictures);
