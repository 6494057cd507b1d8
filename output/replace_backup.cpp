#include "output/replace_backup.h"

#include "catalogue/directory_scan.h"
#include "output/time_fields.h"
#include "platform/file_system.h"

std::vector<FileMove> BackUpDestinationFolder(const std::string& destination, std::time_t now) {
    TimeFields fields;
    BreakDownTime(now, fields);
    const std::string backupFolder = BackupFolderName(destination, fields);
    platform::MakeDirectory(backupFolder);

    // The whole listing comes first, so that moving files out cannot disturb the search.
    std::vector<std::string> files;
    DirectoryScan scan(destination + "\\*.*", FilesOnly);
    while (const std::string* path = scan.Next())
        files.push_back(*path);

    std::vector<FileMove> moves;
    for (const std::string& path : files) {
        // The scan yields the destination text, a separator and the name.
        FileMove move{path, backupFolder + path.substr(destination.size())};
        if (platform::MoveFileTo(move.from, move.to))
            moves.push_back(std::move(move));
    }
    return moves;
}
