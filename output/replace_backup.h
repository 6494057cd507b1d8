#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "output/file_move.h"
#include "output/finish_plan.h"

// What the backup of replace mode did: the files it moved into its folder, those it could not move,
// and, when it was stopped, those it did not come to (names in the destination). Those not moved stay
// in the destination as they were.
struct DestinationBackup {
    std::string folder;
    std::vector<FileMove> moves;
    std::vector<KeptFile> kept;
    std::vector<std::string> notReached;
};

// Empties the destination folder before a replacing copy: every file in it (not its folders, not names
// beginning with ".") moves into a new backup folder inside the destination, named after the local
// time now, or after it with "_2", "_3" ... when a backup (of this station or another) already has that
// name, so that no backup is mixed into another. stopped, asked before each file, ends the backup
// there: the file in hand has moved or stayed, each file is in one place or the other, whole.
DestinationBackup BackUpDestinationFolder(const std::string& destination, std::time_t now,
                                          const std::function<bool()>& stopped = {});

// What the report of a backup that was stopped says first: where the files went that it moved, and
// which stayed in the destination, by name.
std::string StoppedBackupText(const DestinationBackup& backup);
