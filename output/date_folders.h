#pragma once

#include <windows.h>

#include <string>

class ImageCatalogue;

// Makes sure the date folder of one picture exists in the image library: 0 with the date text
// (YYYYMMDD) and the date folder's path filled; -1 when the library folder does not exist or is a
// file; -2 when the picture has no usable shooting date (no Exif data, no JPEG thumbnail, a date that
// is not made of digits) or its date folder cannot be made.
int PrepareDateFolder(const std::string& picturePath, const std::string& libraryFolder, std::string& dateText,
                      std::string& dateFolder);

// After asking owner's user, copies every selected picture into its date folder under libraryFolder
// and adds the copied pictures to the information file of each date folder that received any.
// Pictures without a usable date are left out. Moves the catalogue's current picture.
void CopyToDateFolders(HWND owner, ImageCatalogue& catalogue, const std::string& libraryFolder);
