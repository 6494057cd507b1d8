#pragma once

#include <vector>

#include "catalogue/image_catalogue.h"
#include "output/file_move.h"

// The pictures the finish copies and gives point files: selected and carrying pupil marks.
int CountedPictures(const ImageCatalogue& catalogue);

// After the backup of replace mode: a picture whose file the backup took (the destination was the
// picture's own folder) is found where the backup put it, so that it is copied from there.
void FollowMovedPictures(ImageCatalogue& catalogue, const std::vector<FileMove>& moves);
