#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../catalogue/catalogue_fixture.h"
#include "app/main_dialog.h"
#include "res/resource.h"
#include "tests/support/camera_face.h"
#include "tests/support/main_dialog_input.h"
#include "tests/support/screen_pixels.h"
#include "view/marking/point_file.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/image_geometry.h"

// The main window on a rendered camera-sized face picture, upright or taken sideways, with what the
// marking tests look at: where the view shows a point of the face, the outlines of circles found, the
// notice, the point file's values.

inline constexpr int FaceWidth = CameraFaceWidth;
inline constexpr int FaceHeight = CameraFaceHeight;
inline const Point LeftPupil = CameraFaceLeftPupil;
inline const Point RightPupil = CameraFaceRightPupil;
inline double IrisRadius() { return CameraFaceIrisRadius(); }

// The face as a file holds it: upright, or taken with the camera on its side and shown turned upright.
struct FaceFile {
    const char* name;
    bool sideways;
    // The turn that shows it upright.
    int rotation;
    int Width() const { return sideways ? FaceHeight : FaceWidth; }
    int Height() const { return sideways ? FaceWidth : FaceHeight; }
    // Where a point of the upright face lies in the file's picture.
    Point Own(Point upright) const { return sideways ? Point{FaceHeight - upright.y, upright.x} : upright; }
};

inline const FaceFile Upright{"\\face.jpg", false, 0};
inline const FaceFile Sideways{"\\sideways.jpg", true, 90};

// The outline of a circle found: yellow, which neither the picture's skin and eyes, the green cross nor
// the red guide lines (drawn turning red over) are.
inline bool IsOutline(std::uint32_t pixel) {
    const int red = (pixel >> 16) & 0xFF;
    const int green = (pixel >> 8) & 0xFF;
    const int blue = pixel & 0xFF;
    return red > 230 && green > 230 && blue < 40;
}

// The distances from (x, y) of the outline's pixels within a square of half side reach, all in client
// pixels.
inline std::vector<double> OutlineDistances(HWND window, double x, double y, int reach) {
    const RECT area{static_cast<LONG>(x) - reach, static_cast<LONG>(y) - reach, static_cast<LONG>(x) + reach,
                    static_cast<LONG>(y) + reach};
    const std::vector<std::uint32_t> pixels = ScreenPixels(window, area);
    std::vector<double> distances;
    const int width = area.right - area.left;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (IsOutline(pixels[i]))
            distances.push_back(std::hypot(area.left + static_cast<int>(i) % width + 0.5 - x,
                                           area.top + static_cast<int>(i) / width + 0.5 - y));
    return distances;
}

// The main window, maximized, on a rendered camera-sized face picture, marked with clicks as a person
// gives them.
class FaceWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WriteFaceFiles(RenderCameraFace()); }
    // The face as the two files hold it.
    static void WriteFaceFiles(const EyePicture& face) {
        folder = new std::string(fixture::FreshFolder("face_window"));
        // The test's own mapping of the turned face's points is the renderer's.
        ASSERT_EQ(TurnedClockwise(face, LeftPupil).x, Sideways.Own(LeftPupil).x);
        ASSERT_EQ(TurnedClockwise(face, LeftPupil).y, Sideways.Own(LeftPupil).y);
        for (const FaceFile& file : {Upright, Sideways}) {
            const std::vector<std::uint8_t> bytes = EncodeJpeg(file.sideways ? TurnedClockwise(face) : face, 92);
            ASSERT_FALSE(bytes.empty());
            fixture::WriteBytes(*folder + file.name, std::string(bytes.begin(), bytes.end()));
        }
    }
    static void TearDownTestSuite() {
        fixture::RemoveTree(*folder);
        delete folder;
        folder = nullptr;
    }

    void SetUp() override {
        fixture::EmptyCardDrives();
        fixture::UseSettings(settings);
        dialog = std::make_unique<MainDialog>(findEyePair);
        ASSERT_TRUE(dialog->Create());
        ShowWindow(Window(), SW_MAXIMIZE);
        UpdateWindow(Window());
    }
    void TearDown() override { dialog.reset(); }

    HWND Window() const { return dialog->Window(); }
    ImageEntry& Entry() { return dialog->catalogue.CurrentEntry(); }

    // The face file, followed by the other one, so that the picture can change.
    void Show(const FaceFile& file) {
        shown = &file;
        std::vector<ImageEntry> entries(2);
        entries[0].SetPath(*folder + file.name);
        entries[0].rotation = file.rotation;
        const FaceFile& other = &file == &Upright ? Sideways : Upright;
        entries[1].SetPath(*folder + other.name);
        entries[1].rotation = other.rotation;
        dialog->catalogue.Fill(std::move(entries));
        dialog->RefreshCurrentImage();
        UpdateWindow(Window());
    }

    // Where the fitted view shows a point of the upright face.
    POINT Fitted(Point upright) const {
        const Point own = shown->Own(upright);
        const double point[2] = {own.x / shown->Width() - 0.5, 0.5 - own.y / shown->Height()};
        PixelPoint client[2];
        ImageToClient(dialog->drawRect, shown->rotation, point, point, client[0], client[1]);
        return {client[0].x, client[0].y};
    }
    // A click in the fitted view 0.3 iris radii off the pupil, down and towards the nose.
    POINT ClickNear(Point pupil) const {
        const double towardsNose = pupil.x < 0.5 * (LeftPupil.x + RightPupil.x) ? 1.0 : -1.0;
        return Fitted({pupil.x + towardsNose * 0.18 * irisRadius, pupil.y + 0.24 * irisRadius});
    }
    // The window's messages handled as they come, as its loop does, until the look for the eyes that
    // pupils shows is over (its answer shown) or given up. Bounded, so that a broken run fails instead
    // of hanging.
    void AwaitLook(const PupilTracker& pupils) {
        while (pupils.Proposals().State() == ProposalState::Looking)
            if (!HandleMessagesFor(LookLimitMilliseconds))
                break;
        UpdateWindow(Window());
    }
    // Handles the messages waiting, or waits up to milliseconds for one; false when none came.
    static bool HandleMessagesFor(DWORD milliseconds, HANDLE also = nullptr) {
        const DWORD woken =
            MsgWaitForMultipleObjects(also ? 1 : 0, also ? &also : nullptr, FALSE, milliseconds, QS_ALLINPUT);
        if (woken == WAIT_TIMEOUT || woken == WAIT_FAILED)
            return false;
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return true;
    }
    static constexpr DWORD LookLimitMilliseconds = 60000;

    void Mark(POINT first, POINT second, WPARAM keys) {
        ClickButton(*dialog, IDC_MARK_PUPILS);
        for (const POINT at : {first, second}) {
            SendMouse(*dialog, WM_MOUSEMOVE, at, keys);
            SendMouse(*dialog, WM_LBUTTONDOWN, at, keys | MK_LBUTTON);
        }
        ASSERT_EQ(dialog->tracker, nullptr);
    }

    // The four coordinates as the point file holds them.
    std::vector<double> PointFileValues() {
        std::istringstream file(PointFileText(Entry().pupil1, Entry().pupil2, Entry().pd, "50.0"));
        std::string title;
        std::getline(file, title);
        std::vector<double> values(4);
        for (double& value : values)
            file >> value;
        return values;
    }

    // The notice's ground in the lower left corner of the picture frame.
    bool NoticeShown() const {
        RECT frame{};
        GetWindowRect(dialog->Item(IDC_PICTURE_FRAME), &frame);
        MapWindowPoints(HWND_DESKTOP, Window(), reinterpret_cast<POINT*>(&frame), 2);
        const std::vector<std::uint32_t> pixels =
            ScreenPixels(Window(), RECT{frame.left + 3, frame.bottom - 4, frame.left + 4, frame.bottom - 3});
        const COLORREF ground = GetSysColor(COLOR_INFOBK);
        const std::uint32_t groundPixel = (GetRValue(ground) << 16) | (GetGValue(ground) << 8) | GetBValue(ground);
        return pixels.size() == 1 && pixels[0] == groundPixel;
    }

    inline static std::string* folder = nullptr;
    // The irises of the face the files hold.
    double irisRadius = CameraFaceIrisRadius();
    // The settings file's lines while the window is made.
    std::vector<std::string> settings = {"bMaxScreen=0"};
    // What the window looks for the eyes with.
    EyePairLooker::FindFunction findEyePair = FindEyePairIn;
    std::unique_ptr<MainDialog> dialog;
    const FaceFile* shown = &Upright;
};
