#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"

// How the destination dialog ended.
enum Outcome { OutcomeForceEnd = 0, OutcomeBack = 1, OutcomeExecute = 2 };
// What the finish does with the destination folder, in the order of the dialog's radio buttons.
enum CopyMode { CopyModeAdd = 0, CopyModeReplace = 1, CopyModeNone = 2 };

// "コピー先フォルダーの指定": asks for the destination folder and the copy mode. It copies nothing; the
// finish reads its members once it has closed.
class DestinationDialog : public framework::Dialog {
public:
    // desValue is the "des" setting; a value relative to the settings file is taken from its folder.
    DestinationDialog(HWND parentWindow, const std::string& desValue, const std::string& settingsFilePath);

    // Stays OutcomeForceEnd when "強制終了", Escape or the close box ends the dialog.
    int outcome = OutcomeForceEnd;
    std::string folder;
    int copyMode = CopyModeAdd;

protected:
    void OnOK() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnBack();
    void OnBrowse();
};
