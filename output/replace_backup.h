#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "output/file_move.h"

// Empties the destination folder before a replacing copy: every file in it (not its folders, not names
// beginning with ".") moves into the backup folder named after the local time now, inside the
// destination; an existing backup folder of that name is used as it is. A file that cannot be moved,
// such as one whose name the backup folder already holds, stays where it is. Returns the moves made.
std::vector<FileMove> BackUpDestinationFolder(const std::string& destination, std::time_t now);
