#include "app/main_dialog.h"

#include <ctime>

#include "app/settings.h"
#include "catalogue/camera_card.h"
#include "catalogue/info_file.h"
#include "framework/message_box.h"
#include "output/destination_dialog.h"
#include "output/finish_plan.h"
#include "output/finish_report.h"
#include "output/finish_steps.h"
#include "output/replace_backup.h"
#include "platform/file_operations.h"
#include "platform/file_system.h"

namespace {

FinishMode ModeOf(int copyMode) {
    if (copyMode == CopyModeReplace)
        return FinishMode::Replace;
    return copyMode == CopyModeNone ? FinishMode::NoCopy : FinishMode::Add;
}

// Says what of the plan was not done. true when every picture was done: only then may the main window
// end, since the pictures' marks and selections live only in it. In library mode the date folders'
// lists are updated first, under the progress window, since another station's update may keep this one
// waiting.
bool ReportOutcomes(HWND owner, ImageCatalogue& catalogue, platform::FileOperations& files, const FinishPlan& plan,
                    std::vector<PictureOutcome>& outcomes, const std::vector<LeftFile>& leftByDeadRuns) {
    outcomes.resize(plan.pictures.size());
    std::vector<DateFolderListing> listings = GatherDateFolderListings(catalogue, plan, outcomes);
    if (!listings.empty()) {
        RunFinishWork(owner, [&](const std::function<void()>& waiting) {
            WriteDateFolderListings(files, plan.runTag, listings, waiting);
        });
    }
    FinishSummary summary = SummarizeFinish(plan, outcomes, listings);
    summary.leftByDeadRuns = leftByDeadRuns;
    const std::string report = FinishReportText(summary);
    if (!report.empty())
        framework::ShowMessageBox(owner, report, MB_OK);
    return summary.AllDone();
}

// Does the plan's pictures and says what was not done; true when every picture was done.
bool FinishPictures(HWND owner, ImageCatalogue& catalogue, const FinishPlan& plan) {
    platform::SystemFileOperations files;
    PictureFinisher finisher(files, plan);
    std::vector<PictureOutcome> outcomes(plan.pictures.size());
    RunFinishSteps(owner, static_cast<int>(outcomes.size()),
                   [&](int index) { outcomes[static_cast<size_t>(index)] = finisher.Finish(index); });
    return ReportOutcomes(owner, catalogue, files, plan, outcomes, finisher.LeftByDeadRuns());
}

// Stopped before the copying began: the report says where each file of the destination is, and names
// every picture as stopped. A quit that stopped it waits until the user has read the report, and is
// then passed on, so that the program still ends.
void ReportStoppedBackup(HWND owner, const FinishPlan& plan, const DestinationBackup& backup) {
    MSG quit{};
    const bool quitting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    std::vector<PictureOutcome> outcomes(plan.pictures.size());
    const FinishSummary summary = SummarizeFinish(plan, outcomes, {});
    framework::ShowMessageBox(owner, StoppedBackupText(backup) + "\r\n\r\n" + FinishReportText(summary), MB_OK);
    if (quitting)
        PostQuitMessage(static_cast<int>(quit.wParam));
}

} // namespace

// "コピー＆終了": how the pictures of this run leave the program, and the end of the main window.
void MainDialog::OnOK() {
    DropEyeLook();
    StoreDistance();
    const std::string library = SettingImageLibrary();
    if (!library.empty()) {
        const std::string* current = catalogue.CurrentPath();
        // Pictures from a card are filed by date; a folder on a fixed drive keeps them where they are.
        if (current && IsOnRemovableDrive(*current)) {
            const std::string question = "[" + library + "]に撮影日時毎にフォルダーを作成して画像をコピーします";
            if (framework::ShowMessageBox(Window(), question, MB_OKCANCEL) != IDOK)
                return;
            if (!FinishPictures(Window(), catalogue, PlanLibraryFiling(catalogue, library, platform::RunTag())))
                return;
        } else if (!SaveInfoFileOrTell(Leaving::Program)) {
            return;
        }
        ResizableDialog::OnOK();
        return;
    }

    if (CountedPictures(catalogue) == 0) {
        // The folder's state is saved whatever the answer; ending past a file that could not be
        // written is for the user to decide, as on closing.
        if (framework::ShowMessageBox(Window(), "選択画像がありません。処理を終了しますか？", MB_OKCANCEL) != IDOK) {
            SaveInfoFileOrTell(Leaving::Folder);
            return;
        }
        if (SaveInfoFileOrTell(Leaving::Program))
            ResizableDialog::OnOK();
        return;
    }

    // A settings folder that code page 932 cannot hold gives no folder to start a relative "des" from.
    std::string settingsFile;
    settingsPath.Text(settingsFile);
    DestinationDialog destination(nullptr, SettingDestination(), settingsFile, CountedPictures(catalogue));
    destination.DoModal();
    if (destination.outcome == OutcomeForceEnd) {
        ResizableDialog::OnOK();
        return;
    }
    if (destination.outcome == OutcomeBack)
        return;
    if (framework::ShowMessageBox(Window(), "処理を実行します", MB_OKCANCEL) != IDOK)
        return;
    bool backedUp = true;
    DestinationBackup backup;
    if (destination.copyMode == CopyModeReplace) {
        // A large destination takes a while to move aside: it goes on a worker under the progress
        // window, and "中止" or a quit stops it between two files.
        const std::time_t now = std::time(nullptr);
        backedUp = RunFinishWorkThatWaits(Window(), [&](const std::function<void()>&,
                                                        const std::function<bool()>& stopped) {
            backup = BackUpDestinationFolder(destination.folder, now, stopped);
        });
        FollowMovedPictures(catalogue, backup.moves);
    }
    FinishPlan plan = PlanMarkedPictures(catalogue, ModeOf(destination.copyMode), destination.folder, SettingPd(),
                                         platform::RunTag());
    if (!backedUp) {
        ReportStoppedBackup(Window(), plan, backup);
        return;
    }
    plan.keptByBackup = std::move(backup.kept);
    if (!FinishPictures(Window(), catalogue, plan))
        return;
    ResizableDialog::OnOK();
}
