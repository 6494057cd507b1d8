#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "view/picture/picture_holder.h"
#include "view/picture/picture_layout.h"
#include "view/picture/row_helper.h"

// What one paint of the picture view shows, as plain values.
struct PictureViewState {
    // The image area in client coordinates: the picture frame, or the whole client area while the
    // controls are hidden.
    Rect box;
    int count = 0;
    int current = 0;
    bool selected = false;
    int rotation = 0;
    double pupil1[2] = {0.0, 0.0};
    double pupil2[2] = {0.0, 0.0};
    // The circles found about the marks of the marking that placed the pupils, outlined.
    std::array<FoundCircle, 2> circles{};
};

// The green cross of one pupil mark at (x, y), reaching 5 pixels out on every side.
void DrawPupilCross(HDC dc, int x, int y);
// The thin outline of a circle found about a mark, centred on the client pixel (x, y), radius in
// client pixels.
void DrawFoundCircle(HDC dc, int x, int y, double radius);

// Paints the current picture: the first/last band, the picture fitted and turned, the red frame of a
// selected picture, the green crosses of its pupil marks and the outlines of the circles found about them. It keeps the picture as last scaled and
// turned, so that painting the same picture at the same size again only copies pixels.
class PictureView {
public:
    PictureView() = default;
    ~PictureView();
    PictureView(const PictureView&) = delete;
    PictureView& operator=(const PictureView&) = delete;

    // Paints into dc; false (and nothing drawn) when no picture is held, else layout is where it went.
    bool Paint(HDC dc, PictureHolder& picture, const PictureViewState& state, PictureLayout& layout);

    // The colours of the painting, for those who look at what was painted.
    static constexpr COLORREF FirstBandColour = RGB(0, 200, 0);
    static constexpr COLORREF LastBandColour = RGB(200, 0, 0);
    static constexpr COLORREF SelectionColour = RGB(255, 0, 0);
    static constexpr COLORREF PupilColour = RGB(0, 255, 0);
    static constexpr COLORREF FoundCircleColour = RGB(255, 255, 0);

private:
    bool PrepareScaled(HDC dc, PictureHolder& picture, int width, int height, int quarterTurns);
    // Each makes scaled the picture fitted and turned; false when it cannot.
    bool FitDecoded(HDC dc, const DecodedPicture& decoded, int width, int height, int quarterTurns);
    bool RenderPlatformPicture(HDC dc, PictureHolder& picture, int width, int height, int quarterTurns);
    void DropScaled();

    HBITMAP scaled = nullptr;
    // The pixels of scaled and their turned size, when it was made for fitting a decoded picture and
    // can be fitted into again.
    std::uint32_t* scaledPixels = nullptr;
    int fittedWidth = 0;
    int fittedHeight = 0;
    std::uint64_t scaledGeneration = 0;
    int scaledWidth = 0;
    int scaledHeight = 0;
    int scaledTurns = 0;
    // Shares the fitting of a large picture with the window thread; started with the view, so that
    // it is awake by the time the first picture is decoded.
    RowHelper fittingHelper;
};
