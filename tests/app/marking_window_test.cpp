#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "exif/exif_tags.h"
#include "platform/text.h"
#include "res/resource.h"
#include "tests/exif/jpeg_fixture.h"
#include "tests/support/main_dialog_input.h"
#include "tests/support/picture_fixture.h"
#include "view/marking/point_file.h"
#include "view/picture/image_geometry.h"

namespace {

const COLORREF CrossGreen = RGB(0, 255, 0);

// The main window on a folder of quadrant pictures, driven with the messages the mouse, the keys and
// the buttons send.
class MarkingWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const OleForTest ole;
        originals = fixture::FreshFolder("marking_window_originals");
        // More than twice the size it is shown at in the smallest window, so that the magnifier's
        // unmagnified view at a corner stays inside that corner's quadrant.
        ASSERT_TRUE(WriteQuadrantJpeg(originals + "\\face.jpg", 1200, 900, DistinctQuadrants));
        ASSERT_TRUE(WriteQuadrantJpeg(originals + "\\small.jpg", 640, 480, DistinctQuadrants));
    }
    static void TearDownTestSuite() { fixture::RemoveTree(originals); }

    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        folder = fixture::FreshFolder("marking_window");
        for (const char* name : {"\\face.jpg", "\\small.jpg"})
            CopyFileW(platform::Widen(originals + name).c_str(), platform::Widen(folder + name).c_str(), FALSE);
        // A picture file that cannot be decoded.
        fixture::WriteBytes(folder + "\\broken.jpg", "");
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
    }
    void TearDown() override {
        dialog.reset();
        fixture::RemoveTree(folder);
    }

    // One picture of the folder, turned by rotation, shown and painted.
    void Show(const char* name, int rotation = 0) {
        std::vector<ImageEntry> entries(1);
        entries[0].SetPath(folder + "\\" + name);
        entries[0].rotation = rotation;
        dialog->catalogue.Fill(std::move(entries));
        dialog->RefreshCurrentImage();
        UpdateWindow(Window());
    }
    ImageEntry& Entry() { return dialog->catalogue.CurrentEntry(); }

    HWND Window() const { return dialog->Window(); }
    void Click(int id) { ClickButton(*dialog, id); }
    void PressKey(UINT key) { ::PressKey(*dialog, key); }
    void Send(UINT message, POINT at, WPARAM keys = 0) { SendMouse(*dialog, message, at, keys); }
    void MoveTo(POINT at, WPARAM keys = 0) { Send(WM_MOUSEMOVE, at, keys); }
    void LeftAt(POINT at) { Send(WM_LBUTTONDOWN, at, MK_LBUTTON); }
    void RightAt(POINT at) { Send(WM_RBUTTONDOWN, at, MK_RBUTTON); }
    // Marks with two clicks, moving the mouse to each place first.
    void Mark(POINT first, POINT second) {
        Click(IDC_MARK_PUPILS);
        MoveTo(first);
        LeftAt(first);
        MoveTo(second);
        LeftAt(second);
    }

    COLORREF PixelAt(int x, int y) const {
        HDC dc = GetDC(Window());
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(Window(), dc);
        return colour;
    }
    // Whether a green cross is painted at at, allowing its centre one pixel off for the truncation of
    // the image coordinates back to pixels.
    bool CrossNear(POINT at) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = at.x + dx;
                const int y = at.y + dy;
                if (PixelAt(x, y - 4) == CrossGreen && PixelAt(x, y + 4) == CrossGreen &&
                    PixelAt(x - 4, y) == CrossGreen && PixelAt(x + 4, y) == CrossGreen)
                    return true;
            }
        }
        return false;
    }
    // The window's first column and first row, but for the pixels near the guide lines through at.
    std::vector<COLORREF> EdgePixels(POINT at) const {
        RECT client{};
        GetClientRect(Window(), &client);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom; ++y) {
            if (std::abs(y - at.y) > 2)
                pixels.push_back(PixelAt(0, y));
        }
        for (int x = 0; x < client.right; ++x) {
            if (std::abs(x - at.x) > 2)
                pixels.push_back(PixelAt(x, 0));
        }
        return pixels;
    }
    POINT Centre() const {
        const Rect& shown = dialog->hitRect;
        return {(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2};
    }

    OleForTest ole;
    static inline std::string originals;
    std::string folder;
    std::unique_ptr<MainDialog> dialog;
};

struct TurnCase {
    int rotation;
    // Image coordinates of a click dx right and dy below the centre, in units of the drawn width and
    // height: the picture is turned anticlockwise on screen.
    double (*u)(double dx, double dy);
    double (*v)(double dx, double dy);
};

TEST_F(MarkingWindow, TwoClicksStoreTheClickedPlacesSelectThePictureAndShowTwoCrosses) {
    const TurnCase cases[] = {
        {0, [](double dx, double) { return dx; }, [](double, double dy) { return -dy; }},
        {90, [](double, double dy) { return -dy; }, [](double dx, double) { return -dx; }},
        {270, [](double, double dy) { return dy; }, [](double dx, double) { return dx; }},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.rotation);
        Show("face.jpg", c.rotation);
        const POINT centre = Centre();
        const POINT first{centre.x - 40, centre.y - 30};
        const POINT second{centre.x + 50, centre.y + 20};
        // The picture's colours at the clicked places: its features.
        const COLORREF firstFeature = PixelAt(first.x, first.y);
        const COLORREF secondFeature = PixelAt(second.x, second.y);
        ASSERT_FALSE(SameColour(firstFeature, secondFeature));

        Mark(first, second);
        EXPECT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(Entry().selected, 1);
        const Rect& drawn = dialog->drawRect;
        const double width = drawn.right - drawn.left;
        const double height = drawn.bottom - drawn.top;
        const double cx = (drawn.left + drawn.right) * 0.5;
        const double cy = (drawn.top + drawn.bottom) * 0.5;
        const double* stored[] = {Entry().pupil1, Entry().pupil2};
        const POINT clicked[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            const double dx = (clicked[i].x - cx) / (c.rotation % 180 == 0 ? width : height);
            const double dy = (clicked[i].y - cy) / (c.rotation % 180 == 0 ? height : width);
            // dx and dy are fractions of the shown picture's sides, which a turn swaps.
            EXPECT_NEAR(stored[i][0], c.u(dx, dy), 1e-9) << "point " << i + 1;
            EXPECT_NEAR(stored[i][1], c.v(dx, dy), 1e-9) << "point " << i + 1;
        }
        EXPECT_TRUE(CrossNear(first));
        EXPECT_TRUE(CrossNear(second));

        // Turned back upright, the crosses stand on the same features of the picture.
        for (int turns = c.rotation / 90; turns > 0; --turns)
            PressKey('L');
        ASSERT_EQ(Entry().rotation, 0);
        PixelPoint upright[2];
        ImageToClient(dialog->drawRect, 0, Entry().pupil1, Entry().pupil2, upright[0], upright[1]);
        EXPECT_TRUE(CrossNear({upright[0].x, upright[0].y}));
        EXPECT_TRUE(CrossNear({upright[1].x, upright[1].y}));
        EXPECT_TRUE(SameColour(PixelAt(upright[0].x + 2, upright[0].y + 2), firstFeature));
        EXPECT_TRUE(SameColour(PixelAt(upright[1].x + 2, upright[1].y + 2), secondFeature));
    }
}

struct EndCase {
    const char* name;
    // Place one point before the marking ends.
    bool onePointFirst;
    // End with the right button; else with the left button outside the picture.
    bool right;
    bool marksKept;
};

TEST_F(MarkingWindow, AClickOutsideClearsTheMarksAndARightClickKeepsThem) {
    const EndCase cases[] = {
        {"left outside", false, false, false},
        {"left outside after one point", true, false, false},
        {"right", false, true, true},
        {"right after one point", true, true, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show("face.jpg");
        const POINT centre = Centre();
        const POINT first{centre.x - 40, centre.y - 30};
        const POINT second{centre.x + 50, centre.y + 20};
        Mark(first, second);
        Entry().selected = 0;
        const double marked[4] = {Entry().pupil1[0], Entry().pupil1[1], Entry().pupil2[0], Entry().pupil2[1]};

        Click(IDC_MARK_PUPILS);
        ASSERT_NE(dialog->tracker, nullptr);
        if (c.onePointFirst) {
            MoveTo({centre.x + 10, centre.y + 10});
            LeftAt({centre.x + 10, centre.y + 10});
        }
        const POINT outside{dialog->hitRect.left - 3, centre.y};
        if (c.right)
            RightAt(centre);
        else
            LeftAt(outside);
        EXPECT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        const double now[4] = {Entry().pupil1[0], Entry().pupil1[1], Entry().pupil2[0], Entry().pupil2[1]};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(now[i], c.marksKept ? marked[i] : 0.0) << i;
        // The selection is the user's: ending the marking leaves it alone.
        EXPECT_EQ(Entry().selected, 0);
        EXPECT_EQ(CrossNear(first), c.marksKept);
        EXPECT_EQ(CrossNear(second), c.marksKept);
        EXPECT_FALSE(CrossNear({centre.x + 10, centre.y + 10}));
    }
}

// The guide lines are drawn with exclusive-or and must be taken away exactly; lines left at the
// position of none would stand on the window's first column and row.
TEST_F(MarkingWindow, CompletedMarkingsLeaveNoGuideLinesAtTheWindowsEdges) {
    Show("face.jpg");
    for (const bool controlsHidden : {false, true}) {
        SCOPED_TRACE(controlsHidden ? "controls hidden" : "controls shown");
        if (controlsHidden)
            PressKey('F');
        const Rect& shown = dialog->hitRect;
        const POINT at{Centre().x + 7, Centre().y + 5};
        const std::vector<COLORREF> before = EdgePixels(at);

        Click(IDC_MARK_PUPILS);
        // With the controls hidden the picture touches the window's edge: lines through its first
        // column or row are drawn there and must go again.
        MoveTo({shown.left, shown.top});
        MoveTo(at);
        EXPECT_EQ(EdgePixels(at), before);
        // Both clicks at one place, without a move between them.
        LeftAt(at);
        LeftAt(at);
        EXPECT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(EdgePixels(at), before);
    }
}

class Magnifier : public MarkingWindow {
protected:
    // The part of the picture the magnifier shows over the picture's area.
    Rect Dest() const { return dialog->drawRect; }

    // Where the edge between the picture's halves appears in the magnified view when the cursor stands
    // a little left of and above the picture's centre: its distance from the cursor grows with the zoom.
    POINT EdgesSeenFrom(POINT cursor, WPARAM keys) {
        MoveTo(cursor, keys);
        const Rect dest = Dest();
        POINT edges{-1, -1};
        for (int x = dest.left; x < dest.right && edges.x < 0; ++x) {
            if (SameColour(PixelAt(x, dest.top + 3), DistinctQuadrants.topRight))
                edges.x = x;
        }
        for (int y = dest.top; y < dest.bottom && edges.y < 0; ++y) {
            if (SameColour(PixelAt(dest.left + 3, y), DistinctQuadrants.bottomLeft))
                edges.y = y;
        }
        return edges;
    }
};

TEST_F(Magnifier, CtrlAndShiftShowAQuarterOfTheWidthAndHeight) {
    Show("face.jpg");
    PressKey('Z');
    ASSERT_NE(dialog->tracker, nullptr);
    const Rect dest = Dest();
    const POINT centre{(dest.left + dest.right) / 2, (dest.top + dest.bottom) / 2};
    const POINT cursor{centre.x - 8, centre.y - 8};
    // Unmagnified, one screen pixel shows one picture pixel; the edge lies that many pixels away.
    const POINT plain = EdgesSeenFrom(cursor, 0);
    const int plainX = plain.x - centre.x;
    const int plainY = plain.y - centre.y;
    ASSERT_GT(plainX, 8);
    ASSERT_GT(plainY, 8);
    const struct {
        WPARAM keys;
        int zoom;
    } cases[] = {{MK_CONTROL, 2}, {MK_SHIFT, 3}, {MK_CONTROL | MK_SHIFT, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        const POINT edges = EdgesSeenFrom(cursor, c.keys);
        EXPECT_NEAR(edges.x - centre.x, c.zoom * plainX, c.zoom + 1);
        EXPECT_NEAR(edges.y - centre.y, c.zoom * plainY, c.zoom + 1);
    }
}

TEST_F(Magnifier, NearACornerShowsThatCornerOfThePicture) {
    Show("face.jpg");
    PressKey('Z');
    const Rect dest = Dest();
    const struct {
        const char* name;
        POINT cursor;
        COLORREF colour;
    } cases[] = {
        {"top left", {dest.left + 1, dest.top + 1}, DistinctQuadrants.topLeft},
        {"top right", {dest.right - 2, dest.top + 1}, DistinctQuadrants.topRight},
        {"bottom left", {dest.left + 1, dest.bottom - 2}, DistinctQuadrants.bottomLeft},
        {"bottom right", {dest.right - 2, dest.bottom - 2}, DistinctQuadrants.bottomRight},
    };
    for (const auto& c : cases) {
        for (const WPARAM keys : {WPARAM{0}, WPARAM{MK_CONTROL | MK_SHIFT}}) {
            SCOPED_TRACE(std::string(c.name) + (keys ? " magnified 4 times" : ""));
            MoveTo(c.cursor, keys);
            // The whole view shows the corner's quadrant, up to the view's own corners.
            for (const POINT probe : {POINT{dest.left + 1, dest.top + 1}, POINT{dest.right - 2, dest.top + 1},
                                      POINT{dest.left + 1, dest.bottom - 2}, POINT{dest.right - 2, dest.bottom - 2},
                                      POINT{(dest.left + dest.right) / 2, (dest.top + dest.bottom) / 2}})
                EXPECT_TRUE(SameColour(PixelAt(probe.x, probe.y), c.colour)) << probe.x << "," << probe.y;
        }
    }
}

TEST_F(Magnifier, APictureSmallerThanItsFrameIsNeverShownSmallerThanFitted) {
    ShowWindow(Window(), SW_MAXIMIZE);
    Show("small.jpg");
    PressKey('Z');
    ASSERT_NE(dialog->tracker, nullptr);
    const Rect dest = Dest();
    // At zoom 1 the part would be more pixels than the picture has.
    ASSERT_GT(dest.right - dest.left, 640);
    const POINT centre{(dest.left + dest.right) / 2, (dest.top + dest.bottom) / 2};
    // Beside the view's centre, towards each corner: a view at least as large as the fitted one shows
    // there the quadrant of that corner whatever the zoom, as the fitted view does. The quadrants' edges
    // lie on the encoder's blocks, so they stay sharp this close.
    constexpr int Beside = 6;
    const struct {
        const char* name;
        POINT corner;
        POINT beside;
        COLORREF colour;
    } quadrants[] = {
        {"top left", {dest.left + 1, dest.top + 1}, {centre.x - Beside, centre.y - Beside}, DistinctQuadrants.topLeft},
        {"top right",
         {dest.right - 2, dest.top + 1},
         {centre.x + Beside, centre.y - Beside},
         DistinctQuadrants.topRight},
        {"bottom left",
         {dest.left + 1, dest.bottom - 2},
         {centre.x - Beside, centre.y + Beside},
         DistinctQuadrants.bottomLeft},
        {"bottom right",
         {dest.right - 2, dest.bottom - 2},
         {centre.x + Beside, centre.y + Beside},
         DistinctQuadrants.bottomRight},
    };
    for (const WPARAM keys : {WPARAM{0}, WPARAM{MK_CONTROL}, WPARAM{MK_SHIFT}, WPARAM{MK_CONTROL | MK_SHIFT}}) {
        SCOPED_TRACE("keys " + std::to_string(keys));
        // Over the centre the quadrants meet at the view's centre and reach its corners.
        MoveTo(centre, keys);
        for (const auto& q : quadrants) {
            EXPECT_TRUE(SameColour(PixelAt(q.beside.x, q.beside.y), q.colour)) << "cursor at the centre, " << q.name;
            EXPECT_TRUE(SameColour(PixelAt(q.corner.x, q.corner.y), q.colour)) << "cursor at the centre, " << q.name;
        }
        // Over a corner the part lies in that corner of the picture, reaching at least to its centre.
        for (const auto& q : quadrants) {
            MoveTo(q.corner, keys);
            EXPECT_TRUE(SameColour(PixelAt(q.beside.x, q.beside.y), q.colour)) << "cursor at the " << q.name;
            EXPECT_TRUE(SameColour(PixelAt(q.corner.x, q.corner.y), q.colour)) << "cursor at the " << q.name;
        }
    }
}

TEST_F(Magnifier, EndingItByEitherButtonKeepsTheMarksAndShowsThePictureAgain) {
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        Show("face.jpg");
        const POINT centre = Centre();
        Mark({centre.x - 40, centre.y - 30}, {centre.x + 50, centre.y + 20});
        const double marked[4] = {Entry().pupil1[0], Entry().pupil1[1], Entry().pupil2[0], Entry().pupil2[1]};
        PressKey('Z');
        ASSERT_NE(dialog->tracker, nullptr);
        const Rect dest = Dest();
        MoveTo({dest.left + 1, dest.top + 1}, MK_CONTROL | MK_SHIFT);
        ASSERT_TRUE(SameColour(PixelAt(dest.right - 3, dest.bottom - 3), DistinctQuadrants.topLeft));
        if (right)
            RightAt(centre);
        else
            LeftAt(centre);
        EXPECT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        const double now[4] = {Entry().pupil1[0], Entry().pupil1[1], Entry().pupil2[0], Entry().pupil2[1]};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(now[i], marked[i]) << i;
        EXPECT_EQ(Entry().selected, 1);
        EXPECT_TRUE(SameColour(PixelAt(dest.right - 3, dest.bottom - 3), DistinctQuadrants.bottomRight));
        EXPECT_TRUE(CrossNear({centre.x - 40, centre.y - 30}));
    }
}

TEST_F(Magnifier, StartsOnlyOnAShownPicture) {
    // No pictures at all.
    dialog->catalogue.Clear();
    dialog->RefreshCurrentImage();
    PressKey('Z');
    EXPECT_EQ(dialog->tracker, nullptr);
    // A picture is shown, then one that cannot be decoded takes its place.
    Show("face.jpg");
    Show("broken.jpg");
    PressKey('Z');
    EXPECT_EQ(dialog->tracker, nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Show("face.jpg");
    PressKey('Z');
    EXPECT_NE(dialog->tracker, nullptr);
    RightAt(Centre());
    EXPECT_EQ(dialog->tracker, nullptr);
}

TEST_F(Magnifier, TheWheelDoesNothingWhileATrackerIsActive) {
    std::vector<ImageEntry> entries(3);
    for (ImageEntry& entry : entries)
        entry.SetPath(folder + "\\face.jpg");
    dialog->catalogue.Fill(std::move(entries));
    dialog->catalogue.current = 1;
    dialog->RefreshCurrentImage();
    UpdateWindow(Window());
    for (const int command : {IDC_MARK_PUPILS, IDC_MAGNIFIER}) {
        SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
        ASSERT_NE(dialog->tracker, nullptr);
        SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        EXPECT_EQ(dialog->catalogue.current, 1) << command;
        RightAt(Centre());
    }
    SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(dialog->catalogue.current, 2);
}

// The upright picture, 48x64, as a camera held on its side stores it: its pixels turned back the way
// the camera lay, and the Orientation that tells how to turn them upright.
struct PortraitCase {
    int orientation;
    int width;
    int height;
    Quadrants stored;
};

PortraitCase Portrait(int orientation, const Quadrants& upright) {
    const Quadrants& u = upright;
    switch (orientation) {
    case 3:
        return {3, 48, 64, {u.bottomRight, u.bottomLeft, u.topRight, u.topLeft}};
    case 6:
        return {6, 64, 48, {u.topRight, u.bottomRight, u.topLeft, u.bottomLeft}};
    case 8:
        return {8, 64, 48, {u.bottomLeft, u.topLeft, u.bottomRight, u.topRight}};
    default:
        return {orientation, 48, 64, u};
    }
}

// A camera file: SOI, the Exif segment with the Orientation, then the encoded picture.
void WritePortraitCameraFile(const std::string& path, const PortraitCase& portrait) {
    ASSERT_TRUE(WriteQuadrantJpeg(path, portrait.width, portrait.height, portrait.stored));
    const std::string encoded = fixture::ReadBytes(path);
    fixture::ExifLayout layout = fixture::CameraLayout(true);
    layout.ifd0.push_back(fixture::Short(exif_tags::Orientation, portrait.orientation));
    const fixture::Bytes exif = fixture::Segment(0xE1, fixture::ExifPayload(layout));
    fixture::WriteBytes(path, encoded.substr(0, 2) + std::string(exif.begin(), exif.end()) + encoded.substr(2));
}

const char* const CardFolder = "M:\\DCIM\\100PORTR";

class PortraitWindow : public MarkingWindow {
protected:
    // The card holding one camera file, read by "再読込み" with the given bAutoRotate.
    void ReloadCard(const PortraitCase& portrait, const char* autoRotate) {
        fixture::EmptyCardDrives();
        fixture::MakeFolder("M:\\DCIM");
        fixture::MakeFolder(CardFolder);
        WritePortraitCameraFile(CardPicture(), portrait);
        fixture::UseSettings({"bMaxScreen=0", autoRotate});
        Click(IDC_RELOAD);
        ASSERT_EQ(dialog->catalogue.count, 1);
        ASSERT_TRUE(dialog->picture.IsLoaded());
    }
    static std::string CardPicture() { return std::string(CardFolder) + "\\PORTRAIT.JPG"; }
    void TearDown() override {
        MarkingWindow::TearDown();
        fixture::EmptyCardDrives();
    }
};

TEST_F(PortraitWindow, APortraitCameraFileIsPaintedUpright) {
    const struct {
        const char* name;
        int orientation;
        const char* autoRotate;
        bool upright;
    } cases[] = {
        {"1", 1, "bAutoRotate=1", true},
        {"3", 3, "bAutoRotate=1", true},
        {"6", 6, "bAutoRotate=1", true},
        {"8", 8, "bAutoRotate=1", true},
        {"6 without the setting", 6, "pd=50.0", true},
        {"6 with bAutoRotate=0", 6, "bAutoRotate=0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PortraitCase portrait = Portrait(c.orientation, DistinctQuadrants);
        ReloadCard(portrait, c.autoRotate);
        const Quadrants& expected = c.upright ? DistinctQuadrants : portrait.stored;
        const Rect& shown = dialog->hitRect;
        EXPECT_EQ(shown.bottom - shown.top > shown.right - shown.left, c.upright);
        const int quarterX = (shown.right - shown.left) / 4;
        const int quarterY = (shown.bottom - shown.top) / 4;
        EXPECT_TRUE(SameColour(PixelAt(shown.left + quarterX, shown.top + quarterY), expected.topLeft));
        EXPECT_TRUE(SameColour(PixelAt(shown.right - quarterX, shown.top + quarterY), expected.topRight));
        EXPECT_TRUE(SameColour(PixelAt(shown.left + quarterX, shown.bottom - quarterY), expected.bottomLeft));
        EXPECT_TRUE(SameColour(PixelAt(shown.right - quarterX, shown.bottom - quarterY), expected.bottomRight));
    }
}

// The image coordinates refer to the unturned picture, so the turn's origin changes nothing that is stored.
TEST_F(PortraitWindow, MarksAfterTheAutomaticTurnEqualThoseAfterATurnByHand) {
    struct Marked {
        int rotation;
        double pupil1[2];
        double pupil2[2];
        std::string pointFile;
    };
    const auto markAndExport = [&](Marked& marked) {
        const POINT centre = Centre();
        Mark({centre.x - 30, centre.y - 40}, {centre.x + 20, centre.y + 35});
        ImageEntry& entry = Entry();
        marked.rotation = entry.rotation;
        std::copy(entry.pupil1, entry.pupil1 + 2, marked.pupil1);
        std::copy(entry.pupil2, entry.pupil2 + 2, marked.pupil2);
        marked.pointFile = PointFileText(entry.pupil1, entry.pupil2, entry.pd, "50.0");
    };
    const PortraitCase portrait = Portrait(6, DistinctQuadrants);
    Marked automatic{};
    ReloadCard(portrait, "bAutoRotate=1");
    markAndExport(automatic);
    Marked byHand{};
    ReloadCard(portrait, "bAutoRotate=0");
    EXPECT_EQ(Entry().rotation, 0);
    PressKey('L');
    markAndExport(byHand);

    EXPECT_EQ(automatic.rotation, -90);
    EXPECT_EQ(byHand.rotation, -90);
    EXPECT_NE(automatic.pupil1[0], 0.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(automatic.pupil1[i], byHand.pupil1[i]);
        EXPECT_EQ(automatic.pupil2[i], byHand.pupil2[i]);
    }
    EXPECT_FALSE(automatic.pointFile.empty());
    EXPECT_EQ(automatic.pointFile, byHand.pointFile);
}

} // namespace
