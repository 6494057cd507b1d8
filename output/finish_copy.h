#pragma once

#include <ctime>
#include <string>

class ImageCatalogue;

// The work of "実行＆終了" for the chosen copy mode: the marked selected pictures are copied into
// folder with their point files (after the folder's files went into a backup folder named after now,
// in replace mode), or only their point files are written beside them. Moves the catalogue's current
// picture, and in replace mode the paths of pictures that lay in the folder.
void CopyMarkedPictures(ImageCatalogue& catalogue, const std::string& folder, int copyMode,
                        const std::string& pdSetting, std::time_t now);
