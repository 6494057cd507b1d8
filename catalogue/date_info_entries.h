#pragma once

#include <vector>

#include "catalogue/image_catalogue.h"

// The entries of a date folder's information file after pictures were filed into it: the former
// entries in their order, then the filed pictures not listed yet, in their order. A filed picture whose
// name is already listed (ASCII letters compared in either case, as the file system names files) was
// copied over that file: it takes the listed entry's place, keeping the comment lines written for it,
// so that no picture is ever listed twice.
std::vector<ImageEntry> MergeDateFolderEntries(std::vector<ImageEntry> former,
                                               const std::vector<const ImageEntry*>& filed);
