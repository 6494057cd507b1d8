#pragma once

#include "catalogue/image_catalogue.h"

// Replaces the catalogue by every JPEG file of the camera card's picture folders (found as
// FindCameraFolders does with searchFloppy), in file-time order. The newest picture becomes current
// when showLast is non-zero, else the oldest. Pictures from a card start blank: no information file is read;
// with autoRotate non-zero each is turned as its Exif Orientation says when it is first needed.
void LoadCameraCard(ImageCatalogue& catalogue, int showLast, int searchFloppy, int autoRotate);
