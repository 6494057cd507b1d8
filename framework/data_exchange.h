#pragma once

#include <windows.h>

#include <string>

namespace framework {

class ListBox;

// Moves values between a dialog's controls and its members, in the direction UpdateData chose.
class DataExchange {
public:
    DataExchange(HWND dialogWindow, bool save) : dialog(dialogWindow), saving(save) {}

    bool Saving() const { return saving; }

    // Text of an edit or a static.
    void Text(int id, std::string& value);
    // Check box: 0 clear, 1 checked, 2 indeterminate.
    void Check(int id, int& value);
    // Radio group that begins at firstId: index of the checked button, -1 for none.
    void Radio(int firstId, int& index);
    // Binds a list box object to its control.
    void Control(int id, ListBox& box);

private:
    HWND dialog;
    bool saving;
};

} // namespace framework
