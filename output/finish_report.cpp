/*
 * Carries the results of a finish's file work to the date folders' information files and to the
 * user. In library mode the done pictures are grouped by date folder and each group is merged into
 * its folder's file; a group that could not be written then turns its pictures' outcomes into
 * failures. The summary and its message are built from the outcomes only after that. Throughout,
 * outcomes[i] belongs to plan.pictures[i], while that picture's index member leads into the
 * catalogue.
 */
#include "output/finish_report.h"

#include "catalogue/date_info_entries.h"
#include "catalogue/info_file_format.h"
#include "catalogue/info_file_text.h"
#include "catalogue/path_string.h"
#include "catalogue/update_lock.h"
#include "catalogue/upright_turn.h"
#include "output/date_folder_name.h"

namespace {

namespace file_error = platform::file_error;

// Adds the filed pictures to a date folder's information file under its lock; false when it cannot be
// written.
bool ListInDateFolder(platform::FileOperations& files, const std::string& runTag, const DateFolderListing& listing,
                      const std::function<void()>& waiting) {
    // Held until the function returns: entries another station added between the read and the
    // replacement would otherwise be overwritten.
    const std::unique_ptr<platform::HeldLock> lock = LockForUpdate(files, listing.infoFile, waiting);
    if (!lock)
        return false;
    platform::FileContents former;
    const platform::FileError error = files.Read(listing.infoFile, former);
    // A missing file passes, and the folder then gets its first list.
    if (error != file_error::None && error != file_error::FileNotFound)
        return false;
    std::vector<const ImageEntry*> filed;
    for (const ImageEntry& entry : listing.filed)
        filed.push_back(&entry);
    // The new text is written and checked beside the old file before it takes its place, so a
    // failed write does not cost the former entries.
    return WriteFileChecked(files, listing.infoFile, DateInfoFileText(former.bytes, filed), 0, runTag) ==
           NotDone::Done;
}

void AddNamed(std::string& text, size_t index, const std::string& line) {
    if (index < ReportedByName)
        text += "\r\n　" + line;
}

// With 13 pictures AddNamed lets indexes 0 to 9 through and this line tells of 3 more; with
// exactly 10 nothing is added.
void AddRest(std::string& text, size_t count) {
    if (count > ReportedByName)
        text += "\r\n　ほか " + std::to_string(count - ReportedByName) + " 枚";
}

} // namespace

std::vector<DateFolderListing> GatherDateFolderListings(ImageCatalogue& catalogue, const FinishPlan& plan,
                                                        const std::vector<PictureOutcome>& outcomes) {
    std::vector<DateFolderListing> listings;
    if (plan.mode != FinishMode::Library)
        return listings;
    std::vector<bool> listed(outcomes.size(), false);
    for (size_t first = 0; first < outcomes.size(); ++first) {
        const int dateFolder = outcomes[first].dateFolder;
        if (listed[first] || !outcomes[first].Done() || dateFolder == 0)
            continue;
        DateFolderListing listing;
        listing.infoFile = DateInfoFilePath(plan.folder, dateFolder);
        // Starting at first misses nothing, since an earlier done picture of this folder would
        // have opened the listing itself. For done pictures in folders A, B, A the first listing
        // gets members 0 and 2, the second gets 1.
        for (size_t i = first; i < outcomes.size(); ++i) {
            if (!outcomes[i].Done() || outcomes[i].dateFolder != dateFolder)
                continue;
            listed[i] = true;
            ImageEntry& entry = catalogue.entries[static_cast<size_t>(plan.pictures[i].index)];
            // The turn goes into the catalogue's entry before the copy is taken, so that the
            // listing carries it too; the new path goes into the copy alone.
            ApplyUprightTurn(entry);
            listing.filed.push_back(entry);
            listing.filed.back().path = outcomes[i].filedPath;
            listing.members.push_back(i);
        }
        listings.push_back(std::move(listing));
    }
    return listings;
}

void WriteDateFolderListings(platform::FileOperations& files, const std::string& runTag,
                             std::vector<DateFolderListing>& listings, const std::function<void()>& waiting) {
    for (DateFolderListing& listing : listings)
        listing.written = ListInDateFolder(files, runTag, listing, waiting);
}

FinishSummary SummarizeFinish(const FinishPlan& plan, std::vector<PictureOutcome>& outcomes,
                              const std::vector<DateFolderListing>& listings) {
    outcomes.resize(plan.pictures.size());
    // Has to come before the loop below: a filed picture whose list failed still has Done as its
    // reason here and would otherwise be missing from notDone.
    for (const DateFolderListing& listing : listings) {
        for (const size_t i : listing.members) {
            if (!listing.written)
                outcomes[i].reason = NotDone::ListNotWritten;
        }
    }
    FinishSummary summary;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const std::string name = LastComponent(plan.pictures[i].path, '\\');
        if (!outcomes[i].Done()) {
            summary.notDone.push_back({name, outcomes[i].reason});
            continue;
        }
        const std::string filedName = LastComponent(outcomes[i].filedPath, '\\');
        // The names differ when FilePicture settled on a numbered one, such as a_2.jpg for a.jpg,
        // even if this very picture already lay there.
        if (filedName != name)
            summary.renamed.push_back({name, filedName});
    }
    return summary;
}

FinishSummary ApplyFinishOutcomes(ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                                  std::vector<PictureOutcome>& outcomes) {
    outcomes.resize(plan.pictures.size());
    std::vector<DateFolderListing> listings = GatherDateFolderListings(catalogue, plan, outcomes);
    WriteDateFolderListings(files, plan.runTag, listings, {});
    return SummarizeFinish(plan, outcomes, listings);
}

std::string DateInfoFileText(std::string_view formerContents, const std::vector<const ImageEntry*>& filed) {
    // Takes each listed name as the path and turns none away, without looking whether its file is
    // still there.
    std::vector<ImageEntry> former = ParseInfoFileText(formerContents, [](const std::string& name, std::string& path) {
        path = name;
        return true;
    });
    return InfoFileText(MergeDateFolderEntries(std::move(former), filed));
}

std::string FinishReportText(const FinishSummary& summary) {
    std::string text;
    if (!summary.notDone.empty()) {
        text += std::to_string(summary.notDone.size()) + " 枚の画像を処理できませんでした。";
        for (size_t i = 0; i < summary.notDone.size(); ++i)
            AddNamed(text, i, summary.notDone[i].name + "（" + NotDoneText(summary.notDone[i].reason) + "）");
        AddRest(text, summary.notDone.size());
    }
    if (!summary.renamed.empty()) {
        if (!text.empty())
            text += "\r\n\r\n";
        text += "同じ名前の別の画像があったため、次の画像は新しい名前でコピーしました。";
        for (size_t i = 0; i < summary.renamed.size(); ++i)
            AddNamed(text, i, summary.renamed[i].name + " → " + summary.renamed[i].filedName);
        AddRest(text, summary.renamed.size());
    }
    if (!summary.leftByDeadRuns.empty()) {
        if (!text.empty())
            text += "\r\n\r\n";
        text += "止まったステーションが書きかけのまま残した次のファイルを削除できませんでした。";
        for (size_t i = 0; i < summary.leftByDeadRuns.size(); ++i)
            AddNamed(text, i,
                     summary.leftByDeadRuns[i].path + "（" + NotDoneText(summary.leftByDeadRuns[i].reason) + "）");
        AddRest(text, summary.leftByDeadRuns.size());
    }
    // Comes after the other sections and only when a picture was not done; renamed pictures or
    // leftover files alone call for no second run.
    if (!summary.notDone.empty())
        text += "\r\n\r\n選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を"
                "押してください。コピーできた画像はそのまま残ります。";
    return text;
}
