#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// A fresh entry for every JPEG file of the picture folders of the card in root, with its file time, in
// the order the scans find them.
std::vector<ImageEntry> ReadCardPictures(const std::string& root);

// Replaces the catalogue by every JPEG file of the camera card's picture folders (the card found as
// FindCameraCard does with searchFloppy), in file-time order. The newest picture becomes current
// when showLast is non-zero, else the oldest. Pictures from a card start blank: no information file is read;
// with autoRotate non-zero each is turned as its Exif Orientation says when it is first needed.
// Returns the card's root ("E:\"), empty when no card was found.
std::string LoadCameraCard(ImageCatalogue& catalogue, int showLast, int searchFloppy, int autoRotate);
