#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"

extern const std::wstring DestinationCaption;

// The message that ends a finish with pictures not done: each picture's name and the reason, in words.
std::wstring NotDoneReport(const std::vector<std::pair<std::wstring, std::wstring>>& pictures);

// The program on the card with a destination folder on a fixed drive, which the "des" setting offers.
class Finishing : public ProgramOnCard {
protected:
    void SetUp() override;
    void TearDown() override;

    // The typical run up to the finish: back from the newest picture to the portrait picture
    // IMG_0005 with "前", its pupils marked by two clicks 24 pixels apart, 40 pixels above the frame's
    // centre, and 63.5 typed as the distance.
    void MarkThePortraitPicture();
    // Presses "コピー＆終了", checks what the destination dialog offers, chooses the copy mode and
    // presses "実行＆終了"; the question "処理を実行します" is left to the caller.
    void ChooseDestination(int modeButton);
    // The same, then the question confirmed; the program must end.
    void FinishInto(int modeButton);
    // The point file of the portrait picture marked as above, line by line: the title, the two points
    // in image coordinates (u to the right, v upwards, in parts of the shown picture's width and
    // height), the distance typed.
    void ExpectPortraitPointFile(const std::string& path) const;

    std::string destination;
    // The picture frame when the pupils were marked, in client coordinates.
    RECT frameWhenMarked{};
};
