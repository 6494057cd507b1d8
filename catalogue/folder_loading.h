#pragma once

#include <string>

#include "catalogue/image_catalogue.h"

// Replaces the catalogue by the pictures of folder (a path without a trailing "\"): those its
// information file lists when that yields any, else every JPEG file found there, in file-time order.
// current is 0 either way.
void LoadFolder(ImageCatalogue& catalogue, const std::string& folder);

// Replaces the catalogue by the pictures that folder's information file lists and that still exist.
// 0 when it yields pictures; -1 when the file yields none (the catalogue is then empty); -999 when the
// folder has no information file (the catalogue is untouched).
int LoadInfoFile(ImageCatalogue& catalogue, const std::string& folder);
