#include "output/finish_report.h"

#include "catalogue/date_info_entries.h"
#include "catalogue/info_file_format.h"
#include "catalogue/info_file_text.h"
#include "catalogue/path_string.h"
#include "catalogue/upright_turn.h"
#include "output/date_folder_name.h"

namespace {

namespace file_error = platform::file_error;

// Adds the done pictures of one date folder to its information file; false when it cannot be written.
// A former file that exists but cannot be read is not written over, since its entries would be lost.
bool ListInDateFolder(platform::FileOperations& files, const std::string& infoFile,
                      const std::vector<const ImageEntry*>& filed) {
    platform::FileContents former;
    const platform::FileError error = files.Read(infoFile, former);
    if (error != file_error::None && error != file_error::FileNotFound)
        return false;
    return WriteFileChecked(files, infoFile, DateInfoFileText(former.bytes, filed), 0) == NotDone::Done;
}

void ListLibraryPictures(ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                         std::vector<PictureOutcome>& outcomes) {
    // Each date folder's file is written once, when its first picture comes up in the plan's order.
    for (size_t first = 0; first < outcomes.size(); ++first) {
        const int dateFolder = outcomes[first].dateFolder;
        if (!outcomes[first].Done() || dateFolder == 0)
            continue;
        std::vector<size_t> members;
        for (size_t i = first; i < outcomes.size(); ++i) {
            if (outcomes[i].Done() && outcomes[i].dateFolder == dateFolder)
                members.push_back(i);
        }
        // Listed under the name it was filed under, with the state the user gave it.
        std::vector<ImageEntry> listed;
        for (const size_t i : members) {
            ImageEntry& entry = catalogue.entries[static_cast<size_t>(plan.pictures[i].index)];
            ApplyUprightTurn(entry);
            listed.push_back(entry);
            listed.back().path = outcomes[i].filedPath;
        }
        std::vector<const ImageEntry*> filed;
        for (const ImageEntry& entry : listed)
            filed.push_back(&entry);
        const bool written = ListInDateFolder(files, DateInfoFilePath(plan.folder, dateFolder), filed);
        for (const size_t i : members) {
            // Taken off, so that a later date folder does not list it.
            outcomes[i].dateFolder = 0;
            if (!written)
                outcomes[i].reason = NotDone::ListNotWritten;
        }
    }
}

void AddNamed(std::string& text, size_t index, const std::string& line) {
    if (index < ReportedByName)
        text += "\r\n　" + line;
}

void AddRest(std::string& text, size_t count) {
    if (count > ReportedByName)
        text += "\r\n　ほか " + std::to_string(count - ReportedByName) + " 枚";
}

} // namespace

FinishSummary ApplyFinishOutcomes(ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                                  std::vector<PictureOutcome>& outcomes) {
    outcomes.resize(plan.pictures.size());
    if (plan.mode == FinishMode::Library)
        ListLibraryPictures(catalogue, files, plan, outcomes);
    FinishSummary summary;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const std::string name = LastComponent(plan.pictures[i].path, '\\');
        if (!outcomes[i].Done()) {
            summary.notDone.push_back({name, outcomes[i].reason});
            continue;
        }
        const std::string filedName = LastComponent(outcomes[i].filedPath, '\\');
        if (filedName != name)
            summary.renamed.push_back({name, filedName});
    }
    return summary;
}

std::string DateInfoFileText(std::string_view formerContents, const std::vector<const ImageEntry*>& filed) {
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
    if (!summary.notDone.empty())
        text += "\r\n\r\n選択、回転、瞳孔の指定と距離はそのままです。原因を取り除いてから、もう一度「コピー＆終了」を"
                "押してください。コピーできた画像はそのまま残ります。";
    return text;
}
