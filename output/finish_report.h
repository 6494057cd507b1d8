#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "output/finish_plan.h"
#include "output/finish_work.h"
#include "platform/file_operations.h"

// A picture the finish did not do, and why.
struct NotDonePicture {
    std::string name;
    NotDone reason = NotDone::Stopped;
};

// A picture filed under a new name, since a different picture had its own.
struct RenamedPicture {
    std::string name;
    std::string filedName;
};

struct FinishSummary {
    std::vector<NotDonePicture> notDone;
    std::vector<RenamedPicture> renamed;
    // What dead runs left beside the places and could not be removed (PictureFinisher::LeftByDeadRuns).
    std::vector<LeftFile> leftByDeadRuns;

    bool AllDone() const { return notDone.empty(); }
};

// The pictures filed into one date folder, to be added to its information file.
struct DateFolderListing {
    std::string infoFile;
    // Listed under the name each was filed under, with the state the user gave it.
    std::vector<ImageEntry> filed;
    // Their places in the plan.
    std::vector<size_t> members;
    bool written = false;
};

// Library mode, after the work on the pictures: one listing for each date folder that received done
// pictures, in the order of their first pictures in the plan. The pictures still waiting for their
// upright turn take it in the catalogue first, so this runs where the catalogue lives.
std::vector<DateFolderListing> GatherDateFolderListings(ImageCatalogue& catalogue, const FinishPlan& plan,
                                                        const std::vector<PictureOutcome>& outcomes);

// Adds each listing's pictures to its folder's information file, read, merged and replaced while this
// run holds the file's lock (LockForUpdate); waiting is called when another station holds it. Only
// files are touched, so this may run on a worker. A former file that exists but cannot be read is not
// written over, since its entries would be lost.
void WriteDateFolderListings(platform::FileOperations& files, const std::string& runTag,
                             std::vector<DateFolderListing>& listings, const std::function<void()>& waiting);

// What was not done and what went under a new name, in the plan's order; a picture whose listing was
// not written is filed but not done (ListNotWritten). outcomes holds one outcome per picture of the
// plan; one that never ran counts as stopped.
FinishSummary SummarizeFinish(const FinishPlan& plan, std::vector<PictureOutcome>& outcomes,
                              const std::vector<DateFolderListing>& listings);

// The three in a row, with nobody told of a wait. The catalogue's selections, turns and marks stay as
// they are.
FinishSummary ApplyFinishOutcomes(ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                                  std::vector<PictureOutcome>& outcomes);

// The text of a date folder's information file after pictures were filed into it: the entries the
// former file (its contents, empty for none) listed, then the filed pictures, each listed once under
// the name its path ends in.
std::string DateInfoFileText(std::string_view formerContents, const std::vector<const ImageEntry*>& filed);

// The one message that ends a finish: how many pictures were not done, the first of them by name
// with their reasons, the pictures filed under a new name, and what dead runs left that could not be
// removed. Empty when there is nothing to say.
std::string FinishReportText(const FinishSummary& summary);

// How many pictures the report names one by one before it says how many more there are.
inline constexpr size_t ReportedByName = 10;
