/*
 * Files a catalogue's selected pictures on the calling thread. The plan is drawn from the
 * catalogue first, its pictures are finished one by one, and their outcomes go back into the
 * catalogue together at the end.
 */
#include "station_filing.h"

#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_work.h"
#include "platform/file_operations.h"

namespace bench {

ImageCatalogue SelectedCatalogue(const std::vector<std::string>& paths) {
    ImageCatalogue catalogue;
    std::vector<ImageEntry> entries(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        entries[i].SetPath(paths[i]);
        entries[i].selected = 1;
    }
    catalogue.Fill(std::move(entries));
    return catalogue;
}

int FileSelected(ImageCatalogue& catalogue, const std::string& library, const std::string& runTag) {
    platform::SystemFileOperations files;
    const FinishPlan plan = PlanLibraryFiling(catalogue, library, runTag);
    PictureFinisher finisher(files, plan);
    std::vector<PictureOutcome> outcomes;
    // Finishing in plan order keeps outcomes[i] the outcome of plan.pictures[i].
    for (size_t i = 0; i < plan.pictures.size(); ++i)
        outcomes.push_back(finisher.Finish(static_cast<int>(i)));
    return static_cast<int>(ApplyFinishOutcomes(catalogue, files, plan, outcomes).notDone.size());
}

} // namespace bench
