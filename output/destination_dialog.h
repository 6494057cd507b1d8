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
    // markedPictures: how many marked pictures ending without copying would leave uncopied.
    DestinationDialog(HWND parentWindow, const std::string& desValue, const std::string& settingsFilePath,
                      int markedPictures);

    // OutcomeForceEnd only when "強制終了" ends the dialog; Escape and the close box go back, as "戻る"
    // does, so that no key ends the program past the marks; so does a dialog that never came up.
    int outcome = OutcomeBack;
    std::string folder;
    int copyMode = CopyModeAdd;

protected:
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnForceEnd();
    void OnBrowse();

    const int uncopied;
};
