#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "framework/list_box.h"

// "撮影条件": the shooting conditions of one picture beside their labels. It only displays.
class ShootingInfoDialog : public framework::Dialog {
public:
    explicit ShootingInfoDialog(HWND parentWindow);

    // Full path of the picture to describe; set before the dialog runs.
    std::string imagePath;
    framework::ListBox valueList;
    framework::ListBox labelList;

protected:
    void DoDataExchange(framework::DataExchange& exchange) override;
    bool OnInitDialog() override;

private:
    void AddValues();
};
