#include "output/destination_dialog.h"

#include "catalogue/path_string.h"
#include "framework/data_exchange.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "output/destination_folder.h"
#include "output/variable_table.h"
#include "platform/file_system.h"
#include "res/resource.h"

DestinationDialog::DestinationDialog(HWND parentWindow, const std::string& desValue, const std::string& settingsFilePath,
                                     int markedPictures)
    : framework::Dialog(IDD_DESTINATION, parentWindow),
      folder(DefaultDestinationFolder(desValue, settingsFilePath, ProgramVariables())),
      uncopied(markedPictures) {}

void DestinationDialog::DoDataExchange(framework::DataExchange& exchange) {
    exchange.Text(IDC_DESTINATION_FOLDER, folder);
    exchange.Radio(IDC_MODE_ADD, copyMode);
}

bool DestinationDialog::OnCommand(int id, int notifyCode) {
    if (notifyCode == BN_CLICKED && id == IDC_BACK) {
        OnCancel();
        return true;
    }
    if (notifyCode == BN_CLICKED && id == IDC_FORCE_END) {
        OnForceEnd();
        return true;
    }
    if (notifyCode == BN_CLICKED && id == IDC_BROWSE) {
        OnBrowse();
        return true;
    }
    return framework::Dialog::OnCommand(id, notifyCode);
}

void DestinationDialog::OnOK() {
    UpdateData(true);
    // Only existence is asked for: the name of an existing file passes as well.
    if (!platform::PathExists(folder)) {
        framework::ShowMessageBox(Window(), "指定されたフォルダーは存在しません", MB_OK);
        // The dialog stays open and outcome keeps its value, so the user can correct the folder.
        return;
    }
    outcome = OutcomeExecute;
    framework::Dialog::OnOK();
}

// "戻る", Escape and the close box.
void DestinationDialog::OnCancel() {
    outcome = OutcomeBack;
    framework::Dialog::OnCancel();
}

// Ending past marked pictures loses their marks: the user confirms it first. Cancel takes back the
// wish to leave, not the finish: the dialog stays for the folder and the mode.
void DestinationDialog::OnForceEnd() {
    if (uncopied > 0) {
        const std::string question =
            "印を付けた画像 " + std::to_string(uncopied) + " 枚はコピーされずに終了します。よろしいですか？";
        if (framework::ShowMessageBox(Window(), question, MB_OKCANCEL) != IDOK)
            return;
    }
    outcome = OutcomeForceEnd;
    framework::Dialog::OnCancel();
}

void DestinationDialog::OnBrowse() {
    // Takes over the typed folder and the chosen mode first; otherwise UpdateData(false) below
    // would put the members' older mode back into the controls.
    UpdateData(true);
    framework::OpenFileRequest request;
    request.defaultExtension = "jpg";
    request.filter = "Image Files (*.jpg)|*.jpg|All Files (*.*)|*.*||";
    request.initialFile = folder;
    std::string picked;
    if (!framework::PickFileToOpen(Window(), request, picked))
        return;
    // The picked file only points at its folder.
    ReplaceLastComponent(picked, nullptr, '\\');
    folder = picked;
    UpdateData(false);
}
