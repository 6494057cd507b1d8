#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "finishing_fixture.h"
#include "memory_card.h"
#include "output/finish_steps.h"
#include "platform/text.h"
#include "res/resource.h"

namespace {

// The lock another station holds on an information file while it updates it: the lock file beside
// it, open for this process alone and removed when it is let go.
class OtherStationsLock {
public:
    explicit OtherStationsLock(const std::string& infoFile)
        : handle(CreateFileW(platform::Widen(infoFile + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr)) {
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << infoFile;
    }
    ~OtherStationsLock() { Release(); }
    OtherStationsLock(const OtherStationsLock&) = delete;
    OtherStationsLock& operator=(const OtherStationsLock&) = delete;

    void Release() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle;
};

const std::string InfoHeader = "// image loader information file";

bool ShowsWaiting(HWND dialog) {
    return RunningProgram::ItemText(dialog, IDC_PROGRESS_TEXT) == platform::Widen(WaitingForAnotherStation);
}

class SharedLibrary : public ProgramOnCard {
protected:
    void SetUp() override {
        ProgramOnCard::SetUp();
        library = fixture::FreshFolder("e2e_shared_library");
        newestInfo = library + "\\20240703\\_imageloader.txt";
    }
    void TearDown() override {
        ProgramOnCard::TearDown();
        fixture::RemoveTree(library);
    }

    // Every name under the library that a run may leave behind only by mistake.
    std::vector<std::string> LeftBeside() const {
        std::vector<std::string> left;
        for (const std::string& name : Names(library)) {
            if (name.size() > 4 && (name.substr(name.size() - 4) == ".new" || name.substr(name.size() - 5) == ".lock"))
                left.push_back(name);
        }
        return left;
    }

    // Starts the program on the library, selects the newest picture, of 3 July, and files it.
    void FileTheNewestPicture() {
        Start({"imageLibrary=" + library});
        program->Key(VK_SPACE);
        program->Click(IDOK);
        EXPECT_NE(program->AnswerMessageBox(IDOK), L"");
    }

    // The newest picture lies filed in its date folder, and nothing is left beside any place.
    void ExpectTheNewestFiled() const {
        EXPECT_EQ(fixture::ReadBytes(library + "\\20240703\\IMG_0006.JPG"),
                  fixture::ReadBytes(CardFolder + "\\IMG_0006.JPG"));
        EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
    }

    std::string library;
    std::string newestInfo;
};

// The newest picture's date folder, 3 July, is being updated by another station when this one
// files the picture: it waits, showing that it waits, and updates the list once the other lets go.
TEST_F(SharedLibrary, AListHeldByAnotherStationIsWaitedForThenUpdated) {
    fixture::MakeFolder(library + "\\20240703");
    OtherStationsLock lock(newestInfo);
    FileTheNewestPicture();
    const HWND progress = program->WaitForDialog([](HWND dialog) {
        return RunningProgram::Captioned(L"処理中")(dialog) && ShowsWaiting(dialog);
    });
    EXPECT_NE(progress, nullptr);
    EXPECT_FALSE(fixture::Exists(newestInfo));
    lock.Release();
    EXPECT_TRUE(program->WaitForExit());
    program.reset();
    EXPECT_EQ(ReadLines(newestInfo).lines, (std::vector<std::string>{InfoHeader, "1", "IMG_0006.JPG,0,1,"}));
    ExpectTheNewestFiled();
}

// A lock that is never let go: the picture stays filed, the list as the other station left it, and the
// report says that the list was not written; the program stays with the selection.
TEST_F(SharedLibrary, AListHeldForLongerThanTheWaitIsReportedNotWritten) {
    fixture::MakeFolder(library + "\\20240703");
    {
        OtherStationsLock lock(newestInfo);
        FileTheNewestPicture();
        EXPECT_EQ(program->AnswerMessageBox(IDOK), NotDoneReport({{L"IMG_0006.JPG", L"情報ファイルを書き込めない"}}));
        ASSERT_TRUE(program->Settle());
        EXPECT_TRUE(program->Running());
        EXPECT_EQ(program->Text(IDC_SELECTION), L"選択: 1");
        program.reset();
    }
    EXPECT_FALSE(fixture::Exists(newestInfo));
    ExpectTheNewestFiled();
}

// The standard card's pictures as another camera took them: the same names and shooting dates, other
// pictures, on the removable drive B:, which a station set to search the floppy letters finds first.
const std::string OtherCard = "B:\\DCIM\\100TEST_";

std::vector<CardPicture> OtherCamerasCard() {
    std::vector<CardPicture> card = StandardCard();
    for (CardPicture& picture : card) {
        picture.width += 8;
        picture.height += 8;
    }
    return card;
}

// Two stations, each with its own card, file every picture into one library at the same moment: both
// are asked their question, and the test answers both at once. Every picture of both is kept once,
// each date folder's list names each of its pictures once, and nothing is left beside them. Run
// several times, since which station goes first at which picture changes from run to run.
TEST_F(SharedLibrary, TwoStationsFilingAtOnceLoseNothing) {
    fixture::MakeFolder("B:\\DCIM");
    WriteCard(OtherCard, OtherCamerasCard());
    const std::string otherFolder = fixture::FreshFolder("e2e_other_station");
    const std::vector<std::string> dated = {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0005.JPG", "IMG_0006.JPG"};
    const std::map<std::string, std::string> dateOf = {{"IMG_0001.JPG", "20240501"},
                                                       {"IMG_0002.JPG", "20240501"},
                                                       {"IMG_0005.JPG", "20240602"},
                                                       {"IMG_0006.JPG", "20240703"}};
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fixture::RemoveTree(library);
        fixture::MakeFolder(library);
        Start({"imageLibrary=" + library});
        RunningProgram other(otherFolder, {"imageLibrary=" + library, "bMaxScreen=0", "bShowLast=1", "bSearchFloppy=1"});
        ASSERT_NE(other.Window(), nullptr);
        std::vector<RunningProgram*> stations = {program.get(), &other};
        std::vector<HWND> questions;
        for (RunningProgram* station : stations) {
            station->Key('A');
            ASSERT_TRUE(station->Settle());
            station->Click(IDOK);
            questions.push_back(station->WaitForDialog(RunningProgram::IsMessageBox));
            ASSERT_NE(questions.back(), nullptr);
        }
        for (HWND question : questions)
            RunningProgram::Press(question, IDOK);
        // Each names the pictures without a shooting date; which one filed under new names varies.
        const std::wstring notFiled = L"2 枚の画像を処理できませんでした。\r\n　IMG_0003.JPG（撮影日時がない）\r\n　"
                                      L"IMG_0004.JPG（撮影日時がない）\r\n";
        for (RunningProgram* station : stations) {
            EXPECT_NE(station->WaitForDialog([&](HWND dialog) {
                return RunningProgram::IsMessageBox(dialog) &&
                       RunningProgram::ItemText(dialog, 0xFFFF).rfind(notFiled, 0) == 0;
            }),
                      nullptr);
        }
        program.reset();

        // Each picture of both cards once, under its own name or the next free one, and listed once.
        std::map<std::string, int> listed;
        for (const char* date : {"20240501", "20240602", "20240703"}) {
            for (const std::string& line : ReadLines(library + "\\" + date + "\\_imageloader.txt").lines) {
                const size_t comma = line.find(',');
                if (comma != std::string::npos)
                    ++listed[std::string(date) + "\\" + line.substr(0, comma)];
            }
        }
        std::map<std::string, int> filed;
        for (const std::string& name : Names(library)) {
            if (name.back() != '\\' && name.find("_imageloader.txt") == std::string::npos)
                filed[name] = 0;
        }
        for (const std::string& card : {CardFolder, OtherCard}) {
            for (const std::string& name : dated) {
                const std::string bytes = fixture::ReadBytes(card + "\\" + name);
                int copies = 0;
                for (auto& file : filed) {
                    if (fixture::ReadBytes(library + "\\" + file.first) == bytes) {
                        ++copies;
                        ++file.second;
                        EXPECT_EQ(file.first.substr(0, 8), dateOf.at(name)) << file.first;
                    }
                }
                EXPECT_EQ(copies, 1) << card << " " << name;
            }
        }
        EXPECT_EQ(filed.size(), 8u);
        for (const auto& file : filed) {
            EXPECT_EQ(file.second, 1) << file.first;
            EXPECT_EQ(listed[file.first], 1) << file.first;
        }
        EXPECT_EQ(listed.size(), 8u);
        EXPECT_EQ(LeftBeside(), std::vector<std::string>{});
    }
    fixture::RemoveTree(otherFolder);
    fixture::RemoveTree("B:\\DCIM");
}

// The portrait picture IMG_0005 of the station's card marked, as at a measuring station: back from the
// newest with "前", two clicks above the frame's centre, and the distance typed.
void MarkThePortrait(RunningProgram& station) {
    station.Click(IDC_PREVIOUS);
    ASSERT_TRUE(station.Settle());
    const RECT frame = station.ControlRect(IDC_PICTURE_FRAME);
    const POINT centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    station.MarkPupils({centre.x - 12, centre.y - 40}, {centre.x + 12, centre.y - 40});
    ASSERT_TRUE(station.Settle());
    station.TypeDistance("63.5");
    ASSERT_TRUE(station.Settle());
}

// Two stations add their marked IMG_0005 to one destination folder at the same moment: both are asked
// "処理を実行します", and the test answers both at once. Each picture is kept once with its own point
// file, one under its name and the other under the next free one, and nothing is left beside them.
TEST_F(Finishing, TwoStationsAddingToOneDestinationAtOnceLoseNothing) {
    fixture::MakeFolder("B:\\DCIM");
    WriteCard(OtherCard, OtherCamerasCard());
    const std::string otherFolder = fixture::FreshFolder("e2e_other_station");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fixture::RemoveTree(destination);
        fixture::MakeFolder(destination);
        Start({"des=" + destination});
        RunningProgram other(otherFolder, {"des=" + destination, "bMaxScreen=0", "bShowLast=1", "bSearchFloppy=1"});
        ASSERT_NE(other.Window(), nullptr);
        std::vector<RunningProgram*> stations = {program.get(), &other};
        std::vector<HWND> questions;
        for (RunningProgram* station : stations) {
            MarkThePortrait(*station);
            station->Click(IDOK);
            const HWND dialog = station->WaitForDialog(RunningProgram::Captioned(DestinationCaption));
            ASSERT_NE(dialog, nullptr);
            RunningProgram::Press(dialog, IDOK);
            questions.push_back(station->WaitForDialog(RunningProgram::IsMessageBox));
            ASSERT_NE(questions.back(), nullptr);
        }
        for (HWND question : questions)
            RunningProgram::Press(question, IDOK);
        for (size_t i = 0; i < stations.size(); ++i)
            ASSERT_TRUE(stations[i]->WaitFor([&] { return !IsWindow(questions[i]) || !IsWindowVisible(questions[i]); }));
        // The station that found the name taken says so before it ends; the other just ends.
        int renamed = 0;
        for (RunningProgram* station : stations) {
            ASSERT_TRUE(station->WaitFor([&] { return !station->Running() || station->MessageBoxShown(); }));
            if (station->Running() &&
                station->AnswerMessageBox(IDOK).find(L"IMG_0005.JPG → IMG_0005_2.JPG") != std::wstring::npos)
                ++renamed;
            EXPECT_TRUE(station->WaitForExit());
        }
        EXPECT_EQ(renamed, 1);
        program.reset();

        EXPECT_EQ(Names(destination), (std::vector<std::string>{"IMG_0005.JPG", "IMG_0005.JPG.pos", "IMG_0005_2.JPG",
                                                                "IMG_0005_2.JPG.pos"}));
        const std::string mine = fixture::ReadBytes(CardFolder + "\\IMG_0005.JPG");
        const std::string others = fixture::ReadBytes(OtherCard + "\\IMG_0005.JPG");
        const std::string first = fixture::ReadBytes(destination + "\\IMG_0005.JPG");
        const std::string second = fixture::ReadBytes(destination + "\\IMG_0005_2.JPG");
        EXPECT_TRUE((first == mine && second == others) || (first == others && second == mine));
        for (const char* pointFile : {"IMG_0005.JPG.pos", "IMG_0005_2.JPG.pos"}) {
            const FileLines lines = ReadLines(destination + "\\" + pointFile);
            ASSERT_EQ(lines.lines.size(), 6u) << pointFile;
            EXPECT_EQ(lines.lines[0], "Standard Point Information File");
            EXPECT_EQ(lines.lines[5], "63.5");
        }
    }
    fixture::RemoveTree(otherFolder);
    fixture::RemoveTree("B:\\DCIM");
}

} // namespace
