#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "output/file_move.h"
#include "output/finish_plan.h"

// What the backup of replace mode did: the files it moved, and those it could not move, which stay
// in the destination as they were.
struct DestinationBackup {
    std::vector<FileMove> moves;
    std::vector<KeptFile> kept;
};

// Empties the destination folder before a replacing copy: every file in it (not its folders, not names
// beginning with ".") moves into a new backup folder inside the destination, named after the local
// time now, or after it with "_2", "_3" ... when a backup (of this station or another) already has that
// name, so that no backup is mixed into another.
DestinationBackup BackUpDestinationFolder(const std::string& destination, std::time_t now);
