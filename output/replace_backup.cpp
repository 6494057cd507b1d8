#include "output/replace_backup.h"

#include "catalogue/directory_scan.h"
#include "catalogue/path_string.h"
#include "output/finish_report.h"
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

// The names one to a line, the first ReportedByName of them, then how many more.
void AddNames(std::string& text, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size() && i < ReportedByName; ++i)
        text += "\r\n　" + names[i];
    if (names.size() > ReportedByName)
        text += "\r\n　ほか " + std::to_string(names.size() - ReportedByName) + " 個";
}

} // namespace

DestinationBackup BackUpDestinationFolder(const std::string& destination, std::time_t now,
                                          const std::function<bool()>& stopped) {
    DestinationBackup backup;
    backup.folder = MakeBackupFolder(destination, now);
    const std::string& backupFolder = backup.folder;

    // The whole listing comes first, so that moving files out cannot disturb the search.
    std::vector<std::string> files;
    DirectoryScan scan(destination + "\\*.*", FilesOnly);
    while (const std::string* path = scan.Next())
        files.push_back(*path);

    for (const std::string& path : files) {
        // The scan yields the destination text, a separator and the name.
        if (stopped && stopped()) {
            backup.notReached.push_back(path.substr(destination.size() + 1));
            continue;
        }
        FileMove move{path, backupFolder + path.substr(destination.size())};
        if (const platform::FileError error = platform::MoveToFreeNameWithResult(move.from, move.to))
            backup.kept.push_back({path.substr(destination.size() + 1), error});
        else
            backup.moves.push_back(std::move(move));
    }
    return backup;
}

std::string StoppedBackupText(const DestinationBackup& backup) {
    std::string text = "入替えコピーを中止しました。画像はコピーしていません。";
    if (!backup.moves.empty()) {
        text += "\r\n\r\n次のファイルはバックアップフォルダー[" + backup.folder + "]に移しました。";
        std::vector<std::string> names;
        for (const FileMove& move : backup.moves)
            names.push_back(LastComponent(move.from, '\\'));
        AddNames(text, names);
    }
    std::vector<std::string> stayed;
    for (const KeptFile& kept : backup.kept)
        stayed.push_back(kept.name);
    stayed.insert(stayed.end(), backup.notReached.begin(), backup.notReached.end());
    if (!stayed.empty()) {
        text += "\r\n\r\n次のファイルは元の場所にそのままあります。";
        AddNames(text, stayed);
    }
    return text;
}

