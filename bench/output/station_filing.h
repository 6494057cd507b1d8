#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// The finishing benchmarks' filing: a card's pictures chosen and filed as one station's finish files
// them.
namespace bench {

// A catalogue of the pictures at paths, every one selected.
ImageCatalogue SelectedCatalogue(const std::vector<std::string>& paths);

// Files the catalogue's selected pictures into library one after the other as a station's finish does,
// under the run's tag runTag, and applies the outcomes to the catalogue; how many were not done.
int FileSelected(ImageCatalogue& catalogue, const std::string& library, const std::string& runTag);

} // namespace bench
