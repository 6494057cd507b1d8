#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "platform/text.h"
#include "platform/window_text.h"
#include "res/resource.h"
#include "tests/exif/jpeg_fixture.h"
#include "tests/support/file_dialog_answer.h"
#include "tests/support/message_box_answer.h"
#include "tests/support/picture_fixture.h"

namespace {

const int PictureCount = 6;

// A 24-bit bitmap of one colour, 8x8, under a picture's name.
void WriteBitmap(const std::string& path, COLORREF colour) {
    const int side = 8;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = side;
    info.biHeight = side;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string rows;
    for (int i = 0; i < side * side; ++i)
        rows += {static_cast<char>(GetBValue(colour)), static_cast<char>(GetGValue(colour)),
                 static_cast<char>(GetRValue(colour))};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + rows.size());
    fixture::WriteBytes(path, std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
                                  std::string(reinterpret_cast<const char*>(&info), sizeof(info)) + rows);
}

// The JPEG file's bytes with an Exif segment right after SOI whose IFD1 holds the thumbnail.
std::string WithExifThumbnail(const std::string& jpeg, const std::string& thumbnail) {
    fixture::ExifLayout layout = fixture::CameraLayout(true);
    const std::size_t tiffEnd = fixture::ExifPayload(layout).size() - 6;
    layout.ifd1 =
        std::vector<fixture::Entry>{fixture::Short(259, 6), fixture::Long(513, static_cast<std::int64_t>(tiffEnd)),
                                    fixture::Long(514, static_cast<std::int64_t>(thumbnail.size()))};
    fixture::Bytes payload = fixture::ExifPayload(layout);
    payload.insert(payload.end(), thumbnail.begin(), thumbnail.end());
    const fixture::Bytes segment = fixture::Segment(0xE1, payload);
    return jpeg.substr(0, 2) + std::string(segment.begin(), segment.end()) + jpeg.substr(2);
}
// One colour per picture, far apart, so that the painted middle tells which picture it is.
const COLORREF Colours[PictureCount] = {RGB(220, 40, 40),  RGB(40, 200, 40),  RGB(40, 40, 220),
                                        RGB(220, 220, 40), RGB(40, 210, 210), RGB(210, 40, 210)};

// The main window on a folder of pictures in one colour each, with the read-ahead worker running for
// real: the tests wait for its answers by what it counts, never by time.
class ReadAheadWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        originals = fixture::FreshFolder("read_ahead_originals");
        for (int i = 0; i < PictureCount; ++i)
            ASSERT_TRUE(WriteQuadrantJpeg(Original(i), 64, 48, {Colours[i], Colours[i], Colours[i], Colours[i]}));
    }
    static void TearDownTestSuite() { fixture::RemoveTree(originals); }

    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        folder = fixture::FreshFolder("read_ahead");
        for (int i = 0; i < PictureCount; ++i)
            CopyPicture(i, Path(i));
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
    }
    void TearDown() override {
        dialog.reset();
        SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
        fixture::RemoveTree(folder);
    }

    static std::string Original(int i) { return originals + "\\" + Name(i); }
    static std::string Name(int i) {
        char name[16];
        std::snprintf(name, sizeof(name), "p%02d.jpg", i);
        return name;
    }
    std::string Path(int i) const { return folder + "\\" + Name(i); }
    static void CopyPicture(int i, const std::string& to) {
        CopyFileW(platform::Widen(Original(i)).c_str(), platform::Widen(to).c_str(), FALSE);
    }

    void Load(int current, const std::string& selected = "") {
        std::vector<ImageEntry> entries(PictureCount);
        for (int i = 0; i < PictureCount; ++i) {
            entries[static_cast<size_t>(i)].SetPath(Path(i));
            entries[static_cast<size_t>(i)].selected = i < static_cast<int>(selected.size()) && selected[i] == 'x';
        }
        dialog->catalogue.Fill(std::move(entries));
        dialog->catalogue.current = current;
        dialog->RefreshCurrentImage();
        UpdateWindow(Window());
    }

    // Waits until the worker has answered count read-aheads since the window was made.
    void AwaitReadAhead(int count) {
        while (dialog->pictureReader.GetCounts().decodedByWorker < count)
            std::this_thread::yield();
    }

    HWND Window() const { return dialog->Window(); }
    std::string Caption() const { return platform::ReadWindowText(Window()); }
    std::string Position() const { return platform::ReadWindowText(dialog->Item(IDC_POSITION)); }

    bool PressKey(UINT key) { return KeyMessage(WM_KEYDOWN, key, 0); }
    // The key as the keyboard repeats it while it is held, and its release.
    void HoldKey(UINT key) { KeyMessage(WM_KEYDOWN, key, 1 << 30); }
    void ReleaseKey(UINT key) { KeyMessage(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u)); }
    bool KeyMessage(UINT id, UINT key, LPARAM lParam) {
        SetFocus(dialog->Item(IDC_NEXT));
        MSG message{dialog->Item(IDC_NEXT), id, key, lParam, 0, {0, 0}};
        const bool consumed = dialog->PreTranslateMessage(message);
        UpdateWindow(Window());
        return consumed;
    }

    // The colour painted in the middle of the picture.
    COLORREF Middle() const {
        const Rect& hit = dialog->hitRect;
        HDC dc = GetDC(Window());
        const COLORREF colour = GetPixel(dc, (hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2);
        ReleaseDC(Window(), dc);
        return colour;
    }
    // The picture shown is picture i of the originals, with its caption.
    ::testing::AssertionResult Shows(int i, const std::string& path) const {
        if (Caption() != path)
            return ::testing::AssertionFailure() << "caption " << Caption();
        if (!dialog->picture.IsLoaded())
            return ::testing::AssertionFailure() << "no picture";
        const COLORREF middle = Middle();
        if (!SameColour(middle, Colours[i]))
            return ::testing::AssertionFailure() << "colour " << std::hex << middle;
        return ::testing::AssertionSuccess();
    }

    OleForTest ole;
    static inline std::string originals;
    std::string folder;
    std::unique_ptr<MainDialog> dialog;
};

TEST_F(ReadAheadWindow, AStepToAReadAheadNeighbourPaintsItWithoutDecoding) {
    Load(2);
    ASSERT_TRUE(Shows(2, Path(2)));
    AwaitReadAhead(2);
    const int decodedHere = dialog->pictureReader.GetCounts().decodedHere;
    PressKey('N');
    EXPECT_TRUE(Shows(3, Path(3)));
    // The picture left stays ready for the step back; the one beyond it is read again meanwhile.
    AwaitReadAhead(3);
    PressKey('P');
    EXPECT_TRUE(Shows(2, Path(2)));
    AwaitReadAhead(4);
    PressKey('P');
    EXPECT_TRUE(Shows(1, Path(1)));
    EXPECT_EQ(dialog->pictureReader.GetCounts().decodedHere, decodedHere);
}

TEST_F(ReadAheadWindow, OnlySelectedPicturesAreReadAheadWhileOnlyTheyAreVisited) {
    SendMessageW(dialog->Item(IDC_SELECTED_ONLY), BM_CLICK, 0, 0);
    Load(1, ".x..x.");
    // The only neighbour in this order is picture 4.
    AwaitReadAhead(1);
    const int decodedHere = dialog->pictureReader.GetCounts().decodedHere;
    PressKey('N');
    EXPECT_TRUE(Shows(4, Path(4)));
    EXPECT_EQ(dialog->pictureReader.GetCounts().decodedHere, decodedHere);
}

TEST_F(ReadAheadWindow, StepsAndJumpsWhileTheWorkerRunsShowTheirOwnPicture) {
    const struct {
        UINT key;
        int current;
    } steps[] = {{'N', 3}, {'N', 4}, {'P', 3}, {'B', 5}, {'P', 4}, {'T', 0}, {'N', 1}, {'N', 2}, {'P', 1}};
    Load(2);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.current);
        PressKey(step.key);
        EXPECT_EQ(dialog->catalogue.current, step.current);
        EXPECT_TRUE(Shows(step.current, Path(step.current)));
    }
}

TEST_F(ReadAheadWindow, AFileReplacedAfterItWasReadAheadIsShownAsItIsNow) {
    Load(2);
    AwaitReadAhead(2);
    // Picture 3's file now holds picture 5, written later.
    CopyPicture(5, Path(3));
    fixture::SetMinuteOffset(Path(3), 9);
    PressKey('N');
    EXPECT_TRUE(Shows(5, Path(3)));
}

TEST_F(ReadAheadWindow, DeletingThePictureWhileItsNeighboursAreReadShowsTheNextOne) {
    Load(2);
    {
        const MessageBoxAnswer answer(IDYES);
        PressKey('D');
    }
    EXPECT_FALSE(fixture::Exists(Path(2)));
    EXPECT_EQ(Position(), "3/5");
    EXPECT_TRUE(Shows(3, Path(3)));
    // Back over the gap: the picture read ahead before the delete is still the right one.
    PressKey('P');
    EXPECT_TRUE(Shows(1, Path(1)));
}

TEST_F(ReadAheadWindow, ReloadingDuringReadAheadShowsTheCardAndNothingOfTheFolderLeft) {
    Load(2);
    SendMessageW(dialog->Item(IDC_RELOAD), BM_CLICK, 0, 0);
    UpdateWindow(Window());
    // No card: an empty catalogue and no picture, whatever the worker finished meanwhile.
    EXPECT_EQ(Position(), "0/0");
    EXPECT_EQ(Caption(), "画像ローダー");
    EXPECT_FALSE(dialog->picture.IsLoaded());
    Load(4);
    EXPECT_TRUE(Shows(4, Path(4)));
}

TEST_F(ReadAheadWindow, PickingAnotherFolderDuringReadAheadShowsThatFolder) {
    const std::string other = fixture::FreshFolder("read_ahead_other");
    CopyPicture(5, other + "\\a.jpg");
    CopyPicture(0, other + "\\b.jpg");
    fixture::SetMinuteOffset(other + "\\a.jpg", 1);
    fixture::SetMinuteOffset(other + "\\b.jpg", 2);
    Load(2);
    ASSERT_TRUE(PickThroughFileDialog(Window(), IDC_PICK_FOLDER, other + "\\a.jpg"));
    UpdateWindow(Window());
    EXPECT_TRUE(Shows(5, other + "\\a.jpg"));
    PressKey('N');
    EXPECT_TRUE(Shows(0, other + "\\b.jpg"));
    SetCurrentDirectoryW(platform::Widen(fixture::TempFolder()).c_str());
    fixture::RemoveTree(other);
}

TEST_F(ReadAheadWindow, AHeldKeyShowsEachPositionAtOnceAndDecodesOnlyThePictureItStopsOn) {
    Load(0);
    AwaitReadAhead(1);
    // The first press of the key is a step of its own; its neighbour 2 is read ahead.
    PressKey('N');
    AwaitReadAhead(2);
    const PictureReader::Counts before = dialog->pictureReader.GetCounts();
    const struct {
        int current;
        bool ready;
    } steps[] = {{2, true}, {3, false}, {4, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.current);
        HoldKey('N');
        EXPECT_EQ(Position(), std::to_string(step.current + 1) + "/6");
        EXPECT_EQ(Caption(), Path(step.current));
        // What was read ahead shows; the others (no thumbnail in these files) leave the frame empty.
        if (step.ready)
            EXPECT_TRUE(Shows(step.current, Path(step.current)));
        else
            EXPECT_FALSE(dialog->picture.IsLoaded());
    }
    const PictureReader::Counts held = dialog->pictureReader.GetCounts();
    EXPECT_EQ(held.decodedHere, before.decodedHere);
    EXPECT_EQ(held.decodedByWorker, before.decodedByWorker);

    ReleaseKey('N');
    ASSERT_TRUE(Shows(4, Path(4)));
    EXPECT_EQ(dialog->pictureReader.GetCounts().decodedHere, before.decodedHere + 1);
    // Reading ahead goes on from the picture stopped on.
    AwaitReadAhead(before.decodedByWorker + 2);
    PressKey('N');
    EXPECT_TRUE(Shows(5, Path(5)));
    EXPECT_EQ(dialog->pictureReader.GetCounts().decodedHere, before.decodedHere + 1);
}

TEST_F(ReadAheadWindow, AHeldKeyShowsTheExifThumbnailOfAPictureNotYetDecoded) {
    // Picture 3 carries a thumbnail in the colour of picture 5.
    const std::string thumbnailPath = folder + "\\thumbnail.jpg";
    ASSERT_TRUE(WriteQuadrantJpeg(thumbnailPath, 16, 12, {Colours[5], Colours[5], Colours[5], Colours[5]}));
    const std::string thumbnail = fixture::ReadBytes(thumbnailPath);
    fixture::WriteBytes(Path(3), WithExifThumbnail(fixture::ReadBytes(Path(3)), thumbnail));
    Load(1);
    AwaitReadAhead(2);
    HoldKey('N');
    HoldKey('N');
    EXPECT_EQ(Caption(), Path(3));
    EXPECT_TRUE(SameColour(Middle(), Colours[5]));
    ReleaseKey('N');
    EXPECT_TRUE(Shows(3, Path(3)));
}

// A picture that is no JPEG is left to the platform's decoder on the window thread; a held key that
// passed it by with nothing to show must not leave it blank on the way back.
TEST_F(ReadAheadWindow, ABitmapPassedByAHeldKeyShowsAgainOnTheWayBack) {
    WriteBitmap(Path(2), Colours[2]);
    WriteBitmap(Path(3), Colours[3]);
    Load(2);
    ASSERT_TRUE(Shows(2, Path(2)));
    // Straight back, before the picture passed by was ever decoded.
    HoldKey('N');
    EXPECT_FALSE(dialog->picture.IsLoaded());
    PressKey('P');
    EXPECT_TRUE(Shows(2, Path(2)));
}

TEST_F(ReadAheadWindow, ClosingDuringReadAheadSavesAndEnds) {
    Load(2, "..x");
    dialog->catalogue.CurrentEntry().rotation = 90;
    SendMessageW(dialog->Item(IDC_CLEAR_ALL), BM_CLICK, 0, 0);
    PressKey('N');
    // The worker is reading pictures 4 and 2 ahead while the window closes and goes.
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    dialog.reset();
    const std::string info = fixture::ReadBytes(folder + "\\_imageloader.txt");
    EXPECT_NE(info.find(Name(2)), std::string::npos);
    EXPECT_NE(info.find(Name(5)), std::string::npos);
}

} // namespace
