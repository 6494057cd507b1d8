#include "output/replace_backup.h"

#include "catalogue/directory_scan.h"
#include "output/time_fields.h"
#include "platform/file_system.h"

namespace {

// More backups in one minute than this are not looked through.
constexpr int MaxBackupsPerMinute = 99;

// Makes the first free backup folder of the minute; its name even when none could be made, so that
// every move into it fails and the files stay where they are.
std::string MakeBackupFolder(const std::string& destination, std::time_t now) {
    TimeFields fields;
    BreakDownTime(now, fields);
    const std::string minute = BackupFolderName(destination, fields);
    for (int number = 1; number <= MaxBackupsPerMinute; ++number) {
        const std::string folder = number == 1 ? minute : minute + "_" + std::to_string(number);
        if (platform::MakeDirectory(folder) || !platform::PathExists(folder))
            return folder;
    }
    return minute;
}

} // namespace

DestinationBackup BackUpDestinationFolder(const std::string& destination, std::time_t now) {
    const std::string backupFolder = MakeBackupFolder(destination, now);

    // The whole listing comes first, so that moving files out cannot disturb the search.
    std::vector<std::string> files;
    DirectoryScan scan(destination + "\\*.*", FilesOnly);
    while (const std::string* path = scan.Next())
        files.push_back(*path);

    DestinationBackup backup;
    for (const std::string& path : files) {
        // The scan yields the destination text, a separator and the name.
        FileMove move{path, backupFolder + path.substr(destination.size())};
        if (const platform::FileError error = platform::MoveToFreeNameWithResult(move.from, move.to))
            backup.kept.push_back({path.substr(destination.size() + 1), error});
        else
            backup.moves.push_back(std::move(move));
    }
    return backup;
}
