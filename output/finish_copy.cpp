/*
 * Copies the marked pictures or writes only their point files; in replace mode the backup runs
 * first and the catalogue's paths follow it, so that the export looks for moved pictures in their
 * new place.
 */
#include "output/finish_copy.h"

#include "catalogue/image_catalogue.h"
#include "output/destination_dialog.h"
#include "output/finish_plan.h"
#include "output/replace_backup.h"
#include "view/point_file.h"

void CopyMarkedPictures(ImageCatalogue& catalogue, const std::string& folder, int copyMode,
                        const std::string& pdSetting, std::time_t now) {
    if (copyMode == CopyModeReplace)
        FollowMovedPictures(catalogue, BackUpDestinationFolder(folder, now));
    ExportMarkedImages(catalogue, folder, copyMode == CopyModeNone, pdSetting);
}
