#pragma once

#include "catalogue/image_catalogue.h"

// Reads every picture's last-write time into its entry (a file whose time cannot be read keeps the
// time it had) and sorts the catalogue by them.
void ReadTimesAndSort(ImageCatalogue& catalogue);
