#pragma once

#include <string>

#include "catalogue/file_list.h"

// The drive of root ("E:\") is one the card search takes for a camera card: a removable drive carrying
// a "dcim" folder, and A: or B: only when searchFloppy is non-zero.
bool IsCameraCardRoot(const std::string& root, int searchFloppy);

// The root of the first camera card in drive-letter order; empty when there is none.
std::string FindCameraCard(int searchFloppy);

// Appends the picture folders of the card in root: the subfolders of its "dcim" folder whose names are
// 8 bytes starting with three digits.
void AddCardPictureFolders(const std::string& root, FileList& folders);

// Appends the picture folders of the first camera card (FindCameraCard). 0 when a card was found, even
// without a qualifying folder; -1 otherwise.
int FindCameraFolders(FileList& folders, int searchFloppy);

// The drive of the path (its first three characters as a root) is a removable drive; false for none.
bool IsOnRemovableDrive(const std::string& path);
