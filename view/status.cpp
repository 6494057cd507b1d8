#include <cstdio>

#include "app/main_dialog.h"
#include "app/settings.h"
#include "platform/window_text.h"
#include "res/resource.h"

void MainDialog::RefreshCurrentImage() {
    const ImageEntry& entry = catalogue.CurrentEntry();

    char text[64];
    std::snprintf(text, sizeof(text), "%d/%d", catalogue.count == 0 ? 0 : catalogue.current + 1, catalogue.count);
    positionText = text;

    int selected = 0;
    int selectedBefore = 0;
    for (int i = 0; i < catalogue.count; ++i) {
        if (!catalogue.entries[i].selected)
            continue;
        ++selected;
        if (i < catalogue.current)
            ++selectedBefore;
    }
    if (showSelectedOnly)
        std::snprintf(text, sizeof(text), "選択: %d/%d", selectedBefore + 1, selected);
    else
        std::snprintf(text, sizeof(text), "選択: %d", selected);
    selectionText = text;

    platform::WriteWindowText(Window(), catalogue.count == 0 ? std::string() : entry.path);

    if (entry.pd == 0.0) {
        pdText = ReadSettingText("pd", "50.0");
    } else {
        std::snprintf(text, sizeof(text), "%.1f", entry.pd);
        pdText = text;
    }
    UpdateData(false);

    if (controlsShown) {
        RECT frame{};
        GetWindowRect(Item(IDC_PICTURE_FRAME), &frame);
        MapWindowPoints(HWND_DESKTOP, Window(), reinterpret_cast<POINT*>(&frame), 2);
        InvalidateRect(Window(), &frame, TRUE);
    } else {
        InvalidateRect(Window(), nullptr, TRUE);
    }
}
