#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "running_program.h"

// The card folder of the standard card on the removable test drive M:, as the tests write it and as
// the program spells it in its caption (the name of the "dcim" folder as it searched for it).
extern const std::string CardFolder;
std::wstring CardPath(const char* name);

// The program on the standard card in the removable drive M:, started afresh for each test from a
// folder of its own. After every test the card holds exactly what it held before, but for the
// pictures a test deleted on purpose, and the program's folder holds nothing but the program and its
// settings.
class ProgramOnCard : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with these settings lines (section "data") before the suite's own.
    void Start(std::vector<std::string> settings = {});
    // A click on the middle of the picture frame, where the fitted picture always is.
    void ClickPicture();
    // The centre of the picture frame in client coordinates, and its size.
    POINT FrameCentre() const;
    // The card's file as the user deleted it: it is expected gone after the test.
    void ExpectDeletedFromCard(const char* name);
    // The card as it is now is what it must hold after the test: for a test that adds files to it.
    void ExpectCardAsItIs();

    std::string programFolder;
    std::unique_ptr<RunningProgram> program;

private:
    std::vector<std::wstring> cardExpected;
    bool started = false;
};

// A text file's lines, each of which must end with CR LF; a last line without one is returned as it
// stands and flagged by complete.
struct FileLines {
    std::vector<std::string> lines;
    bool complete = true;
};
FileLines ReadLines(const std::string& path);

// The names in a folder and its sub-folders ("sub\\name", "sub\\" for the folder), sorted.
std::vector<std::string> Names(const std::string& folder);
