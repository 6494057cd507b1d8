#include "catalogue/info_file.h"

#include "catalogue/camera_card.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "catalogue/update_lock.h"
#include "catalogue/upright_turn.h"
#include "platform/file_operations.h"

InfoFileSave InfoFileSaveOf(ImageCatalogue& catalogue) {
    InfoFileSave save;
    std::string filePath = catalogue.CurrentEntry().path;
    if (filePath.empty())
        return save;
    // A camera card is the camera's own medium: the program never writes to it.
    if (IsOnRemovableDrive(filePath))
        return save;
    ReplaceLastComponent(filePath, info_file::FileName, '\\');
    ApplyUprightTurns(catalogue.Pictures());
    save.filePath = filePath;
    save.entries.assign(catalogue.entries.begin(), catalogue.entries.begin() + catalogue.count);
    return save;
}

int WriteInfoFileSave(const InfoFileSave& save, const std::function<void()>& waiting, const UpdateWait& wait) {
    if (save.filePath.empty())
        return 0;
    // The folder may be shared: another station's update of the file is waited for, and its own
    // update holds this one off.
    platform::SystemFileOperations files;
    bool held = false;
    const std::unique_ptr<platform::HeldLock> lock = LockForUpdate(files, save.filePath, waiting, wait, &held);
    if (!lock)
        return held ? InfoFileLocked : InfoFileNotSaved;
    const bool written = WriteInfoFile(save.filePath, static_cast<int>(save.entries.size()), [&save](std::FILE* file) {
        for (const ImageEntry& entry : save.entries)
            entry.WriteEntryLine(file);
    });
    return written ? 0 : InfoFileNotSaved;
}

int SaveInfoFile(ImageCatalogue& catalogue) { return WriteInfoFileSave(InfoFileSaveOf(catalogue), {}, UpdateWait()); }
