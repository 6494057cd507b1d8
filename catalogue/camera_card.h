#pragma once

#include <string>

#include "catalogue/file_list.h"

// Appends the picture folders of the first removable drive carrying a "dcim" folder (in drive-letter
// order; A: and B: only when searchFloppy is non-zero): its subfolders whose names are 8 bytes starting
// with three digits. 0 when such a drive was found, even without a qualifying folder; -1 otherwise.
int FindCameraFolders(FileList& folders, int searchFloppy);

// The drive of the path (its first three characters as a root) is a removable drive; false for none.
bool IsOnRemovableDrive(const std::string& path);
