#pragma once

#include <string>

#include "catalogue/image_catalogue.h"

// Replaces the catalogue by the pictures of folder (a path without a trailing "\"): those its
// information file lists when that yields any, else every JPEG file found there, in file-time order.
// current is 0 either way. With autoRotate non-zero, the pictures the information file does not list are
// turned as their Exif Orientation says when they are first needed; the listed ones keep their turn.
void LoadFolder(ImageCatalogue& catalogue, const std::string& folder, int autoRotate);

// Replaces the catalogue by the pictures that folder's information file lists and that still exist.
// 0 when it yields pictures; -1 when the file yields none (the catalogue is then empty); -999 when the
// folder has no information file (the catalogue is untouched). autoRotate as for LoadFolder.
int LoadInfoFile(ImageCatalogue& catalogue, const std::string& folder, int autoRotate);
