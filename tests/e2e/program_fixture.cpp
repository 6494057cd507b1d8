#include "program_fixture.h"

#include <algorithm>

#include "../catalogue/catalogue_fixture.h"
#include "memory_card.h"
#include "platform/text.h"
#include "res/resource.h"

const std::string CardFolder = "M:\\DCIM\\100TEST_";

std::wstring CardPath(const char* name) { return L"M:\\dcim\\100TEST_\\" + platform::Widen(name); }

void ProgramOnCard::SetUp() {
    fixture::EmptyCardDrives();
    fixture::MakeFolder("M:\\DCIM");
    WriteCard(CardFolder, StandardCard());
    cardExpected = fixture::Listing(L"M:\\");
    programFolder = fixture::FreshFolder("e2e_program");
}

void ProgramOnCard::TearDown() {
    program.reset();
    // Nothing the program does may leave a trace on the card: no information file, no half-written
    // file, no changed picture.
    EXPECT_EQ(fixture::Listing(L"M:\\"), cardExpected);
    if (started) {
        EXPECT_EQ(Names(programFolder), (std::vector<std::string>{"ImageLoader.exe", "ImageLoader.ini"}));
    }
    fixture::EmptyCardDrives();
    fixture::RemoveTree(programFolder);
}

void ProgramOnCard::Start(std::vector<std::string> settings) {
    // The first line of a key counts: the test's own lines come before the defaults of the suite.
    settings.insert(settings.end(), {"bMaxScreen=0", "bShowLast=1", "bSearchFloppy=0"});
    started = true;
    program = std::make_unique<RunningProgram>(programFolder, settings);
    ASSERT_NE(program->Window(), nullptr);
}

POINT ProgramOnCard::FrameCentre() const {
    const RECT frame = program->ControlRect(IDC_PICTURE_FRAME);
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

void ProgramOnCard::ClickPicture() {
    const POINT centre = FrameCentre();
    program->ClickAt(centre.x, centre.y);
}

void ProgramOnCard::ExpectDeletedFromCard(const char* name) {
    const std::wstring prefix = L"DCIM\\100TEST_\\" + platform::Widen(name) + L" ";
    cardExpected.erase(std::remove_if(cardExpected.begin(), cardExpected.end(),
                                      [&](const std::wstring& line) { return line.rfind(prefix, 0) == 0; }),
                       cardExpected.end());
}

void ProgramOnCard::ExpectCardAsItIs() { cardExpected = fixture::Listing(L"M:\\"); }

FileLines ReadLines(const std::string& path) {
    FileLines result;
    const std::string bytes = fixture::ReadBytes(path);
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            result.lines.push_back(bytes.substr(start));
            result.complete = false;
            break;
        }
        result.lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return result;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::wstring& line : fixture::Listing(platform::Widen(folder))) {
        // A file's line carries its size and its time after the name, each behind a blank.
        size_t end = line.size();
        if (line.back() != L'\\')
            end = line.rfind(L' ', line.rfind(L' ') - 1);
        names.push_back(platform::Narrow(line.substr(0, end)));
    }
    return names;
}
