#include "output/destination_dialog.h"

#include "catalogue/path_string.h"
#include "framework/data_exchange.h"
#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "output/destination_folder.h"
#include "output/variable_table.h"
#include "platform/file_system.h"
#include "res/resource.h"

DestinationDialog::DestinationDialog(HWND parentWindow, const std::string& desValue, const std::string& settingsFilePath)
    : framework::Dialog(IDD_DESTINATION, parentWindow),
      folder(DefaultDestinationFolder(desValue, settingsFilePath, ProgramVariables())) {}

void DestinationDialog::DoDataExchange(framework::DataExchange& exchange) {
    exchange.Text(IDC_DESTINATION_FOLDER, folder);
    exchange.Radio(IDC_MODE_ADD, copyMode);
}

bool DestinationDialog::OnCommand(int id, int notifyCode) {
    if (notifyCode == BN_CLICKED && id == IDC_BACK) {
        OnBack();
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
        return;
    }
    outcome = OutcomeExecute;
    framework::Dialog::OnOK();
}

void DestinationDialog::OnBack() {
    outcome = OutcomeBack;
    OnCancel();
}

void DestinationDialog::OnBrowse() {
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
