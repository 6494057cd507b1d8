/*
 * Turns the catalogue's selection and pupil marks into a plan of plain values. Paths are copied
 * into the plan, so FollowMovedPictures has to correct the catalogue before PlanMarkedPictures
 * runs; a plan made earlier would still name the places the files have left.
 */
#include "output/finish_plan.h"

#include "view/marking/point_file.h"

// Applies the same condition as PlanMarkedPictures; the two must change together, or count and
// plan disagree.
int CountedPictures(const ImageCatalogue& catalogue) {
    int counted = 0;
    for (int i = 0; i < catalogue.count; ++i) {
        if (catalogue.entries[static_cast<size_t>(i)].selected && catalogue.HasPupilMarks(i))
            ++counted;
    }
    return counted;
}

void FollowMovedPictures(ImageCatalogue& catalogue, const std::vector<FileMove>& moves) {
    for (ImageEntry& entry : catalogue.Pictures()) {
        if (const FileMove* move = MoveOfFile(moves, entry.path))
            entry.path = move->to;
    }
}

FinishPlan PlanMarkedPictures(const ImageCatalogue& catalogue, FinishMode mode, const std::string& folder,
                              const std::string& pdSetting, const std::string& runTag) {
    FinishPlan plan{mode, folder, {}, {}, runTag};
    for (int i = 0; i < catalogue.count; ++i) {
        const ImageEntry& entry = catalogue.entries[static_cast<size_t>(i)];
        if (!entry.selected || !catalogue.HasPupilMarks(i))
            continue;
        // The first value is the place in the catalogue: if only pictures 0 and 2 count,
        // plan.pictures[1].index is 2.
        plan.pictures.push_back({i, entry.path, PointFileText(entry.pupil1, entry.pupil2, entry.pd, pdSetting)});
    }
    return plan;
}

FinishPlan PlanLibraryFiling(const ImageCatalogue& catalogue, const std::string& library, const std::string& runTag) {
    FinishPlan plan{FinishMode::Library, library, {}, {}, runTag};
    for (int i = 0; i < catalogue.count; ++i) {
        const ImageEntry& entry = catalogue.entries[static_cast<size_t>(i)];
        if (entry.selected)
            plan.pictures.push_back({i, entry.path, {}});
    }
    return plan;
}
