#pragma once

#include <windows.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "decode/jpeg_decode.h"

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

    // Fits the rows of the picture about to be decoded as they come, for a paint of it into box turned
    // by rotation: on the helper thread while the decode keeps to one core, on the decoding thread
    // while it waits for a shared decode's other part. The paint that shows the picture fits only the
    // rows left, and the result is the same as a fit after the decode.
    JpegRowListener* FitAsDecoded(const Rect& box, int rotation);
    // The upright rows fitted while the last picture fitted as decoded was decoded.
    int RowsFittedWhileDecoded() const { return asDecoded.RowsFitted(); }

    // The colours of the painting, for those who look at what was painted.
    static constexpr COLORREF FirstBandColour = RGB(0, 200, 0);
    static constexpr COLORREF LastBandColour = RGB(200, 0, 0);
    static constexpr COLORREF SelectionColour = RGB(255, 0, 0);
    static constexpr COLORREF PupilColour = RGB(0, 255, 0);
    static constexpr COLORREF FoundCircleColour = RGB(255, 255, 0);

private:
    // The fitting of a picture's rows as they are decoded, into the view's bitmap.
    class FittingAsDecoded : public JpegRowListener {
    public:
        explicit FittingAsDecoded(PictureView& owner) : view(owner) {}
        void Expect(const Rect& box, int rotation);
        void Begin(const DecodedPicture& picture, bool shared) override;
        void RowsFinal(int rows) override;
        bool WorkWhileWaiting() override;
        void End(bool ok) override;
        // True when the rows of decoded fitted width x height turned by quarterTurns were fitted
        // into the bitmap as it was decoded; fitted tells how many upright rows from the top.
        bool Fitted(const DecodedPicture& decoded, int width, int height, int quarterTurns, int& fitted) const;
        void Forget() { kept = false; }
        int RowsFitted() const { return rowsFitted; }

    private:
        // Upright rows that the source rows final so far allow; the lock is held.
        int RowsReady() const;
        // Takes the next band of ready rows; false when none is ready. The lock is held.
        bool TakeBand(int& first, int& count);
        void FitOnHelper();

        PictureView& view;
        Rect box;
        int rotation = 0;
        // Between Begin and End, and kept afterwards for the paint when all went well.
        bool fitting = false;
        bool kept = false;
        bool onHelper = false;
        std::uint64_t serial = 0;
        int width = 0;
        int height = 0;
        int quarterTurns = 0;
        int sourceHeight = 0;
        const std::uint32_t* source = nullptr;
        int sourceWidth = 0;
        std::uint32_t* target = nullptr;
        std::mutex mutex;
        std::condition_variable rowsCame;
        int finalRows = 0;
        // Upright rows taken by a thread, from the top; all fitted once no thread fits any more.
        int claimed = 0;
        int told = 0;
        bool stop = false;
        int rowsFitted = 0;
        std::function<void()> helperWork;
    };

    // The bitmap holding turnedWidth x turnedHeight pixels to fit into, made anew unless it has that
    // size; false when it cannot be made.
    bool BitmapOfSize(HDC dc, int turnedWidth, int turnedHeight);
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
    FittingAsDecoded asDecoded{*this};
};
