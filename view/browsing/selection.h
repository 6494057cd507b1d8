#pragma once

#include "catalogue/image_catalogue.h"

// The selection commands over the whole catalogue; the blank entries behind the pictures stay blank.
void SelectAll(ImageCatalogue& catalogue);
void ClearSelection(ImageCatalogue& catalogue);
void InvertSelection(ImageCatalogue& catalogue);
// Inverts the current picture's selection; nothing in an empty catalogue.
void ToggleCurrentSelection(ImageCatalogue& catalogue);
