#pragma once

#include <windows.h>

#include <string>

#include "catalogue/image_catalogue.h"
#include "catalogue/string_array.h"
#include "layout/resizable_dialog.h"

// The program's only main window. It owns all run-time state, and its message map routes every user
// action: each handler stores the distance, calls into a subsystem with plain values (the catalogue, a
// folder, a setting's value) and refreshes. Its members are defined in app/ alone.
class MainDialog : public ResizableDialog {
public:
    MainDialog();
    ~MainDialog() override;

    bool PreTranslateMessage(MSG& message) override;

    // Stores the typed distance in the current picture before it is left.
    void StoreDistance();
    // Reloads the current picture and rewrites the status texts, the distance and the caption.
    void RefreshCurrentImage();

    // "再読込み" and the start: the pictures being left are saved, the catalogue is rebuilt from the
    // camera card and shown.
    void LoadCameraCard();

    ImageCatalogue catalogue;
    RECT hitRect{};
    RECT drawRect{};
    std::string folderName;
    StringArray siblingFolders;
    std::string parentFolder;
    BOOL controlsShown = 1;
    std::string pdText;
    std::string positionText;
    std::string selectionText;
    int showSelectedOnly = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    bool OnMessage(framework::WindowMessage& message) override;
    bool OnCommand(int id, int notifyCode) override;

private:
    // The message map, in the order of the window's message table.
    LRESULT OnQueryDragIcon();
    void OnKeyDown(UINT key);
    void OnSize(const framework::WindowMessage& message);
    void OnShootingInfo();
};
