#pragma once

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

    bool AllDone() const { return notDone.empty(); }
};

// After the work on the pictures: in library mode each date folder that received pictures gets them
// added to its information file (a folder whose file cannot be written makes its pictures not done);
// then what was not done and what went under a new name is gathered, in the plan's order. outcomes
// holds one outcome per picture of the plan; one that never ran counts as stopped. The catalogue's
// selections, turns and marks stay as they are.
FinishSummary ApplyFinishOutcomes(ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                                  std::vector<PictureOutcome>& outcomes);

// The text of a date folder's information file after pictures were filed into it: the entries the
// former file (its contents, empty for none) listed, then the filed pictures, each listed once under
// the name its path ends in.
std::string DateInfoFileText(std::string_view formerContents, const std::vector<const ImageEntry*>& filed);

// The one message that ends a finish: how many pictures were not done, the first of them by name
// with their reasons, and the pictures filed under a new name. Empty when there is nothing to say.
std::string FinishReportText(const FinishSummary& summary);

// How many pictures the report names one by one before it says how many more there are.
inline constexpr size_t ReportedByName = 10;
