#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "platform/text.h"
#include "res/resource.h"
#include "tests/support/main_dialog_input.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/screen_pixels.h"
#include "view/marking/point_file.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/image_geometry.h"

namespace {

constexpr int PictureWidth = 6000;
constexpr int PictureHeight = 4000;

// A mark of the picture: its centre in the picture's own pixels, and in image coordinates.
struct Mark {
    POINT block;
    double x() const { return block.x * 8 + 4.0; }
    double y() const { return block.y * 8 + 4.0; }
    double u() const { return x() / PictureWidth - 0.5; }
    double v() const { return 0.5 - y() / PictureHeight; }
};

// The screen's pixels of a rectangle of the window, read at once.
class Capture {
public:
    Capture(HWND window, const Rect& rect)
        : area(rect), width(rect.right - rect.left), height(rect.bottom - rect.top),
          pixels(ScreenPixels(window, RECT{rect.left, rect.top, rect.right, rect.bottom})) {
        // A capture the system could not make reads as black, which no check takes for a mark.
        pixels.resize(static_cast<size_t>(width) * height);
    }

    // The pixel is one of a mark's: dark grey in green and blue. Red is left out, since the guide lines
    // are drawn through the cursor by turning red over, which leaves the others as they were; and the
    // pure reds of the selection frame and the band have no green or blue at all.
    static bool IsInk(std::uint32_t pixel) {
        const int blue = pixel & 0xFF;
        const int green = (pixel >> 8) & 0xFF;
        return blue > 10 && blue < 90 && green > 10 && green < 90;
    }
    // Neither ink nor the picture's background: a pixel smoothed between them.
    static bool Between(std::uint32_t pixel) { return !IsInk(pixel) && (pixel & 0xFF) < 170; }
    int InkCount() const {
        int count = 0;
        for (const std::uint32_t pixel : pixels)
            count += IsInk(pixel) ? 1 : 0;
        return count;
    }

    // Where the ink is: its centre (of the pixels' centres, in client coordinates) and its bounds.
    struct Ink {
        int count = 0;
        double centreX = 0.0;
        double centreY = 0.0;
        Rect bounds{1 << 30, 1 << 30, -1, -1};
        int between = 0;
    };
    Ink FindInk() const {
        Ink ink;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!IsInk(pixels[static_cast<size_t>(y) * width + x]))
                    continue;
                ++ink.count;
                ink.centreX += area.left + x + 0.5;
                ink.centreY += area.top + y + 0.5;
                ink.bounds.left = std::min(ink.bounds.left, area.left + x);
                ink.bounds.top = std::min(ink.bounds.top, area.top + y);
                ink.bounds.right = std::max(ink.bounds.right, area.left + x + 1);
                ink.bounds.bottom = std::max(ink.bounds.bottom, area.top + y + 1);
            }
        if (ink.count == 0)
            return ink;
        ink.centreX /= ink.count;
        ink.centreY /= ink.count;
        // Around the ink's square, one pixel wide: smoothing would leave greys there.
        for (int y = ink.bounds.top - 1; y <= ink.bounds.bottom; ++y)
            for (int x = ink.bounds.left - 1; x <= ink.bounds.right; ++x) {
                const int cx = x - area.left;
                const int cy = y - area.top;
                if (cx >= 0 && cy >= 0 && cx < width && cy < height)
                    ink.between += Between(pixels[static_cast<size_t>(cy) * width + cx]) ? 1 : 0;
            }
        return ink;
    }

private:
    Rect area;
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The main window, maximized, on a camera-sized picture carrying small marks, driven with the messages
// the mouse, the wheel and the buttons send.
class PreciseMarking : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings({"bMaxScreen=0"});
        folder = fixture::FreshFolder("precise_marking");
        dialog = std::make_unique<MainDialog>();
        ASSERT_TRUE(dialog->Create());
        ShowWindow(Window(), SW_MAXIMIZE);
        UpdateWindow(Window());
        // The marks lie between the fitted view's pixels: there a click in the fitted view misses
        // them by up to half a screen pixel, several picture pixels.
        const Rect drawn = FitTurnedPicture(FrameArea(), PictureWidth, PictureHeight, 0);
        const auto between = [&](double fraction, bool vertical, int first, int last) {
            const double scale = vertical ? static_cast<double>(drawn.bottom - drawn.top) / PictureHeight
                                          : static_cast<double>(drawn.right - drawn.left) / PictureWidth;
            const int around = static_cast<int>(fraction * (last - first)) + first;
            int best = around;
            double bestDistance = 1.0;
            for (int block = std::max(first, around - 20); block <= std::min(last, around + 20); ++block) {
                const double shown = (block * 8 + 4.0) * scale;
                const double distance = std::abs(shown - std::floor(shown) - 0.5);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = block;
                }
            }
            return best;
        };
        const int lastColumn = PictureWidth / 8 - 1;
        const int lastRow = PictureHeight / 8 - 1;
        // Spread over the picture, and in two of its corners, where the zoomed view meets its edges.
        const double places[][2] = {{0.3, 0.35}, {0.7, 0.3}, {0.45, 0.65}, {0.12, 0.88}, {0.88, 0.12}};
        for (const auto& place : places)
            marks.push_back(
                Mark{POINT{between(place[0], false, 1, lastColumn - 1), between(place[1], true, 1, lastRow - 1)}});
        marks.push_back(Mark{POINT{0, lastRow}});
        marks.push_back(Mark{POINT{lastColumn, 0}});
        std::vector<POINT> blocks;
        for (const Mark& mark : marks)
            blocks.push_back(mark.block);
        ASSERT_TRUE(WriteMarkedJpeg(PicturePath(), PictureWidth, PictureHeight, blocks));
    }
    void TearDown() override {
        dialog.reset();
        fixture::RemoveTree(folder);
    }

    std::string PicturePath() const { return folder + "\\marked.jpg"; }
    HWND Window() const { return dialog->Window(); }
    Rect FrameArea() const {
        RECT area{};
        GetWindowRect(dialog->Item(IDC_PICTURE_FRAME), &area);
        MapWindowPoints(HWND_DESKTOP, Window(), reinterpret_cast<POINT*>(&area), 2);
        return {area.left, area.top, area.right, area.bottom};
    }

    // The marked picture, turned by rotation, and copies of it after it in the catalogue.
    void Show(int rotation, int copies = 0) {
        std::vector<ImageEntry> entries(1);
        entries[0].SetPath(PicturePath());
        for (int i = 1; i <= copies; ++i) {
            const std::string copy = folder + "\\copy" + std::to_string(i) + ".jpg";
            CopyFileW(platform::Widen(PicturePath()).c_str(), platform::Widen(copy).c_str(), FALSE);
            entries.emplace_back();
            entries.back().SetPath(copy);
        }
        for (ImageEntry& entry : entries)
            entry.rotation = rotation;
        dialog->catalogue.Fill(std::move(entries));
        dialog->RefreshCurrentImage();
        UpdateWindow(Window());
    }
    ImageEntry& Entry() { return dialog->catalogue.CurrentEntry(); }
    const PupilTracker* Pupils() const { return dynamic_cast<const PupilTracker*>(dialog->tracker.get()); }

    void Click(int id) { ClickButton(*dialog, id); }
    void PressKey(UINT key) { ::PressKey(*dialog, key); }
    void Send(UINT message, POINT at, WPARAM keys) { SendMouse(*dialog, message, at, keys); }
    void MoveTo(POINT at) { Send(WM_MOUSEMOVE, at, 0); }
    void LeftAt(POINT at) { Send(WM_LBUTTONDOWN, at, MK_LBUTTON); }
    // The wheel turned by notches (forward positive) with the cursor at the client point at; the
    // message carries the cursor in screen coordinates.
    void Wheel(POINT at, int notches) {
        POINT screen = at;
        ClientToScreen(Window(), &screen);
        for (int i = 0; i < std::abs(notches); ++i) {
            SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA),
                         MAKELPARAM(screen.x, screen.y));
            UpdateWindow(Window());
        }
    }

    // Where the fitted view shows the mark.
    POINT Fitted(const Mark& mark) {
        const double point[2] = {mark.u(), mark.v()};
        PixelPoint client[2];
        ImageToClient(dialog->drawRect, Entry().rotation, point, point, client[0], client[1]);
        return {client[0].x, client[0].y};
    }
    Capture View() const { return Capture(Window(), Pupils()->Zoom().View()); }

    // Zooms in as far as the wheel goes at the mark's place in the fitted view, clicks the centre of
    // the mark as the zoomed view shows it and, unless it was the second click, zooms out again.
    void MarkZoomed(const Mark& mark, bool second) {
        ASSERT_NE(Pupils(), nullptr);
        ASSERT_TRUE(Pupils()->Zoom().IsFitted());
        const POINT fitted = Fitted(mark);
        MoveTo(fitted);
        const int steps = Pupils()->Zoom().StepCount();
        ASSERT_GT(steps, 3);
        Wheel(fitted, steps);
        ASSERT_EQ(Pupils()->Zoom().Scale(), 4.0);
        const Capture::Ink ink = View().FindInk();
        // At four screen pixels per picture pixel the mark's 8x8 pixels are sharp squares: 32x32 screen
        // pixels of ink, nothing smoothed around them.
        EXPECT_EQ(ink.count, 32 * 32);
        EXPECT_EQ(ink.bounds.right - ink.bounds.left, 32);
        EXPECT_EQ(ink.bounds.bottom - ink.bounds.top, 32);
        EXPECT_EQ(ink.between, 0);
        const POINT centre{static_cast<int>(std::floor(ink.centreX)), static_cast<int>(std::floor(ink.centreY))};
        MoveTo(centre);
        LeftAt(centre);
        if (second)
            return;
        Wheel(centre, -steps);
        ASSERT_TRUE(Pupils()->Zoom().IsFitted());
    }

    // The stored pupils and those of the point file lie within a quarter of a picture pixel of the marks.
    void ExpectMarked(const Mark& first, const Mark& second) {
        ASSERT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(Entry().selected, 1);
        const double* stored[] = {Entry().pupil1, Entry().pupil2};
        std::istringstream file(PointFileText(Entry().pupil1, Entry().pupil2, Entry().pd, "50.0"));
        std::string title;
        std::getline(file, title);
        double written[4] = {};
        for (double& value : written)
            file >> value;
        const Mark* clicked[] = {&first, &second};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(::testing::Message() << "pupil " << i + 1);
            EXPECT_LE(std::abs(stored[i][0] - clicked[i]->u()) * PictureWidth, 0.25) << stored[i][0];
            EXPECT_LE(std::abs(stored[i][1] - clicked[i]->v()) * PictureHeight, 0.25) << stored[i][1];
            EXPECT_LE(std::abs(written[2 * i] - clicked[i]->u()) * PictureWidth, 0.25);
            EXPECT_LE(std::abs(written[2 * i + 1] - clicked[i]->v()) * PictureHeight, 0.25);
        }
    }

    std::string folder;
    std::unique_ptr<MainDialog> dialog;
    std::vector<Mark> marks;
};

TEST_F(PreciseMarking, MarksPlacedInTheZoomedViewLieWithinAQuarterPicturePixelOfWhatWasClicked) {
    for (const int rotation : {0, 90}) {
        Show(rotation);
        // Pairs of marks, each mark in one of them.
        const int pairs[][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 0}};
        for (const auto& pair : pairs) {
            SCOPED_TRACE(::testing::Message()
                         << "rotation " << rotation << ", marks " << pair[0] << " and " << pair[1]);
            Click(IDC_MARK_PUPILS);
            MarkZoomed(marks[pair[0]], false);
            MarkZoomed(marks[pair[1]], true);
            ExpectMarked(marks[pair[0]], marks[pair[1]]);
            // The marking over, the view is fitted again: the marks are small there, no 8x8 squares of
            // ink any more.
            EXPECT_LT(Capture(Window(), dialog->hitRect).InkCount(), 200);
        }
    }
}

TEST_F(PreciseMarking, MarksPlacedInTheFittedViewAloneGiveTheValuesTheyAlwaysGave) {
    Show(0);
    const POINT first = Fitted(marks[0]);
    const POINT second = Fitted(marks[2]);
    double expected[2][2];
    ClientToImage(dialog->drawRect, 0, first.x, first.y, second.x, second.y, expected[0], expected[1]);
    // In the fitted view alone, and after zooming in and out again.
    for (const bool wheel : {false, true}) {
        SCOPED_TRACE(wheel ? "zoomed in and out first" : "fitted only");
        Click(IDC_MARK_PUPILS);
        if (wheel) {
            Wheel(first, 4);
            Wheel(second, -4);
        }
        MoveTo(first);
        LeftAt(first);
        MoveTo(second);
        LeftAt(second);
        ASSERT_EQ(dialog->tracker, nullptr);
        EXPECT_EQ(Entry().pupil1[0], expected[0][0]);
        EXPECT_EQ(Entry().pupil1[1], expected[0][1]);
        EXPECT_EQ(Entry().pupil2[0], expected[1][0]);
        EXPECT_EQ(Entry().pupil2[1], expected[1][1]);
    }
    // Those marks are a few picture pixels off: the fitted view cannot show more.
    EXPECT_GT(std::abs(expected[0][0] - marks[0].u()) * PictureWidth, 1.0);
}

TEST_F(PreciseMarking, AKeyThatChangesThePictureOrARightClickShowsItFittedAgain) {
    const struct {
        const char* name;
        UINT key;
    } cases[] = {{"next picture", 'N'}, {"turned", 'H'}, {"right click", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(0, 1);
        Click(IDC_MARK_PUPILS);
        const POINT fitted = Fitted(marks[1]);
        Wheel(fitted, 20);
        ASSERT_EQ(Pupils()->Zoom().Scale(), 4.0);
        ASSERT_EQ(View().InkCount(), 32 * 32);
        if (c.key != 0) {
            PressKey(c.key);
            ASSERT_NE(Pupils(), nullptr);
            EXPECT_TRUE(Pupils()->Zoom().IsFitted());
        } else {
            Send(WM_RBUTTONDOWN, fitted, MK_RBUTTON);
            EXPECT_EQ(dialog->tracker, nullptr);
        }
        EXPECT_LT(Capture(Window(), dialog->hitRect).InkCount(), 200);
        if (dialog->tracker)
            Send(WM_RBUTTONDOWN, fitted, MK_RBUTTON);
    }
}

} // namespace
