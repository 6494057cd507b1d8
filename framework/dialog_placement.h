#pragma once

#include <windows.h>

namespace framework {

// Whether the template leaves the dialog's place to the framework: a position of 0,0 without
// DS_ABSALIGN, DS_CENTER or DS_CENTERMOUSE, in a popup template. Such a dialog would otherwise open in
// the corner of the screen, over the caption of the window it belongs to.
bool TemplateGivesNoPosition(HINSTANCE instance, int templateId);

// Moves the dialog so that it stands centred over its owner, or over the work area when it has no
// visible owner, and keeps it inside the work area of the owner's monitor.
void CentreOverOwner(HWND dialog);

} // namespace framework
