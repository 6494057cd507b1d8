#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "output/file_move.h"
#include "platform/file_operations.h"

// The pictures the finish copies and gives point files: selected and carrying pupil marks.
int CountedPictures(const ImageCatalogue& catalogue);

// After the backup of replace mode: a picture whose file the backup took (the destination was the
// picture's own folder) is found where the backup put it, so that it is copied from there.
void FollowMovedPictures(ImageCatalogue& catalogue, const std::vector<FileMove>& moves);

// Where the pictures of a finish go.
enum class FinishMode {
    // Into the destination folder, each with its point file beside it.
    Add,
    // The same, after the destination's earlier files went into a backup folder.
    Replace,
    // Nowhere: only the point files, beside the pictures.
    NoCopy,
    // Into the image library's date folders, without point files.
    Library,
};

// One picture of a finish, as plain values taken from the catalogue, so that the work on it needs
// neither the catalogue nor a window.
struct FinishPicture {
    // The picture's place in the catalogue.
    int index = 0;
    std::string path;
    // The point file's text; empty in library mode, which writes none.
    std::string pointFileText;
};

// A file of the destination that the backup of replace mode could not move aside, and the system's
// reason.
struct KeptFile {
    std::string name;
    platform::FileError error = platform::file_error::None;
};

struct FinishPlan {
    FinishMode mode = FinishMode::Add;
    // The destination folder, or the image library.
    std::string folder;
    std::vector<FinishPicture> pictures;
    // Replace mode: what the backup left in the destination, which nothing of the finish writes over.
    std::vector<KeptFile> keptByBackup;
    // Names what this run writes beside the places of its files (platform::RunTag).
    std::string runTag;
};

// The counted pictures in catalogue order, each with the text of its point file (pdSetting stands in
// for a distance of 0, as the "pd" setting holds it), for the run that runTag names.
FinishPlan PlanMarkedPictures(const ImageCatalogue& catalogue, FinishMode mode, const std::string& folder,
                              const std::string& pdSetting, const std::string& runTag);
// Every selected picture in catalogue order, marked or not, to be filed under library.
FinishPlan PlanLibraryFiling(const ImageCatalogue& catalogue, const std::string& library, const std::string& runTag);
