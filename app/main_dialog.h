#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "catalogue/string_array.h"
#include "layout/resizable_dialog.h"

// The program's only main window. It owns all run-time state, and its message map routes every user
// action. Its operations are spread over the folders of the subsystems they belong to.
class MainDialog : public ResizableDialog {
public:
    MainDialog();
    ~MainDialog() override;

    bool PreTranslateMessage(MSG& message) override;

    // Stores the typed distance in the current picture before it is left.
    void StoreDistance();
    // Reloads the current picture and rewrites the status texts, the distance and the caption.
    void RefreshCurrentImage();

    // Catalogue fillings.
    void LoadCameraCard();
    void LoadFolder(const std::string& folder);
    int LoadInfoFile(const std::string& folder);
    int SaveInfoFile();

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
    void OnPaint();
    LRESULT OnQueryDragIcon();
    void OnClearAll();
    void OnLast();
    void OnNext();
    void OnPrevious();
    void OnPickFolder();
    void OnFirst();
    void OnShowSelectedOnly();
    void OnLButtonDown(framework::WindowMessage& message);
    void OnMouseWheel(framework::WindowMessage& message);
    void OnLButtonUp(framework::WindowMessage& message);
    void OnMarkPupils();
    void OnMouseMove(framework::WindowMessage& message);
    void OnRButtonDown(framework::WindowMessage& message);
    void OnRotateLeft();
    void OnRotateRight();
    void OnSelectAll();
    void OnInvert();
    void OnChar(framework::WindowMessage& message);
    void OnKeyDown(UINT key);
    void OnSize(const framework::WindowMessage& message);
    void OnShootingInfo();
    void OnMagnifier();
};
