#include "catalogue/info_file.h"

#include "catalogue/camera_card.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "catalogue/update_lock.h"
#include "catalogue/upright_turn.h"
#include "platform/file_operations.h"

int SaveInfoFile(ImageCatalogue& catalogue) {
    std::string filePath = catalogue.CurrentEntry().path;
    if (filePath.empty())
        return 0;
    // A camera card is the camera's own medium: the program never writes to it.
    if (IsOnRemovableDrive(filePath))
        return 0;
    ReplaceLastComponent(filePath, info_file::FileName, '\\');
    // The folder may be shared: another station's update of the file is waited for, and its own
    // update holds this one off.
    platform::SystemFileOperations files;
    const std::unique_ptr<platform::HeldLock> lock = LockForUpdate(files, filePath, {});
    if (!lock)
        return InfoFileNotSaved;
    ApplyUprightTurns(catalogue.Pictures());
    const bool written = WriteInfoFile(filePath, catalogue.count, [&catalogue](std::FILE* file) {
        for (int i = 0; i < catalogue.count; ++i)
            catalogue.entries[static_cast<size_t>(i)].WriteEntryLine(file);
    });
    return written ? 0 : InfoFileNotSaved;
}
