#include "view/picture/picture_view.h"

#include <algorithm>
#include <cstdint>

#include "view/picture/fit_pixels.h"
#include "view/picture/gdi_objects.h"

namespace {

void FillBand(HDC dc, const Rect& box, COLORREF colour) {
    OwnedObject brush(CreateSolidBrush(colour));
    SelectedObject selected(dc, brush.Get());
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void DrawSelectionFrame(HDC dc, const Rect& dst) {
    OwnedObject pen(CreatePen(PS_SOLID, 2, PictureView::SelectionColour));
    SelectedObject selected(dc, pen.Get());
    MoveToEx(dc, dst.left + 1, dst.top + 1, nullptr);
    LineTo(dc, dst.right - 1, dst.top + 1);
    LineTo(dc, dst.right - 1, dst.bottom - 1);
    LineTo(dc, dst.left + 1, dst.bottom - 1);
    LineTo(dc, dst.left + 1, dst.top + 1);
}

void DrawPupilCrosses(HDC dc, const Rect& drawRect, const PictureViewState& state) {
    if (state.pupil1[0] == 0.0 && state.pupil1[1] == 0.0 && state.pupil2[0] == 0.0 && state.pupil2[1] == 0.0)
        return;
    PixelPoint points[2];
    ImageToClient(drawRect, state.rotation, state.pupil1, state.pupil2, points[0], points[1]);
    for (const PixelPoint& point : points)
        DrawPupilCross(dc, point.x, point.y);
}

// The picture's own pixels are drawnWidth / fullWidth client pixels each, whatever its turn.
void DrawFoundCircles(HDC dc, const Rect& drawRect, int fullWidth, const PictureViewState& state) {
    if (fullWidth <= 0)
        return;
    const double scale = static_cast<double>(drawRect.right - drawRect.left) / fullWidth;
    for (const FoundCircle& circle : state.circles) {
        if (circle.radius <= 0.0)
            continue;
        PixelPoint centre;
        PixelPoint unused;
        ImageToClient(drawRect, state.rotation, circle.point, circle.point, centre, unused);
        DrawFoundCircle(dc, centre.x, centre.y, circle.radius * scale);
    }
}

} // namespace

void DrawPupilCross(HDC dc, int x, int y) {
    OwnedObject pen(CreatePen(PS_SOLID, 0, PictureView::PupilColour));
    SelectedObject selected(dc, pen.Get());
    const int previousMode = SetROP2(dc, R2_COPYPEN);
    MoveToEx(dc, x, y - 5, nullptr);
    LineTo(dc, x, y + 6);
    MoveToEx(dc, x - 5, y, nullptr);
    LineTo(dc, x + 6, y);
    SetROP2(dc, previousMode);
}

void DrawFoundCircle(HDC dc, int x, int y, double radius) {
    OwnedObject pen(CreatePen(PS_SOLID, 0, PictureView::FoundCircleColour));
    SelectedObject selectedPen(dc, pen.Get());
    SelectedObject hollow(dc, GetStockObject(HOLLOW_BRUSH));
    const int previousMode = SetROP2(dc, R2_COPYPEN);
    // The outline's bounds leave out their right and bottom edges: one more pixel on those sides
    // centres it on the pixel (x, y), as the cross is.
    const int r = static_cast<int>(radius + 0.5);
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
    SetROP2(dc, previousMode);
}

PictureView::~PictureView() { DropScaled(); }

void PictureView::DropScaled() {
    if (scaled)
        DeleteObject(scaled);
    scaled = nullptr;
    scaledPixels = nullptr;
}

namespace {

// Fitted pixels from which the helper thread is asked to share the fitting. Measured under Wine on the
// two-core build machine, a picture 1.5 times the fitted size, the fastest of 41 fits: shared, 384x256
// pixels took 0.54 ms against 0.58 ms alone and 1024x682 3.0 ms against 4.3 ms, while below some
// 100,000 pixels waking the helper costs what it saves. With the other core busy with other work, the
// medians of the shared fits above that were 0.01 to 0.33 ms slower than one thread's: a helper
// taken off its core in the middle of a band keeps the caller waiting for that band.
constexpr long long SharedFitPixels = 100000;
// A band costs some 20 us of its own (the weights along the other axis) beside about 0.4 ms of fitting
// 64 rows of a window-sized picture, and a helper that wakes late keeps the caller waiting for at most
// the band it took.
constexpr int FitBandRows = 64;

// What the platform decoded is scaled by GDI into a bitmap of its drawn size, whose pixels are turned
// afterwards. Drawing a bitmap under a world transform of a quarter turn comes out mirrored on some
// GDI implementations, while moving the pixels is exact everywhere.
HBITMAP RenderTurned(HDC dc, PictureHolder& picture, int width, int height, int quarterTurns) {
    std::uint32_t* uprightPixels = nullptr;
    HBITMAP upright = CreatePixelBitmap(dc, width, height, &uprightPixels);
    if (!upright)
        return nullptr;
    {
        MemoryDc memory(dc);
        SelectedObject selected(memory.Get(), upright);
        SetStretchBltMode(memory.Get(), HALFTONE);
        SetBrushOrgEx(memory.Get(), 0, 0, nullptr);
        if (!picture.Render(memory.Get(), 0, 0, width, height)) {
            DeleteObject(upright);
            return nullptr;
        }
    }
    if (quarterTurns == 0)
        return upright;
    GdiFlush();
    const bool sideways = quarterTurns % 2 == 1;
    std::uint32_t* turnedPixels = nullptr;
    HBITMAP turned = CreatePixelBitmap(dc, sideways ? height : width, sideways ? width : height, &turnedPixels);
    if (turned)
        TurnPixels(uprightPixels, width, height, quarterTurns, turnedPixels);
    DeleteObject(upright);
    return turned;
}

} // namespace

// A decoded JPEG is fitted and turned in one pass straight into the bitmap, its rows shared with the
// helper thread when there are enough of them. A refresh that keeps picture and size copies the
// bitmap instead of fitting the whole decoded picture again.
bool PictureView::PrepareScaled(HDC dc, PictureHolder& picture, int width, int height, int quarterTurns) {
    if (scaled && scaledGeneration == picture.Generation() && scaledWidth == width && scaledHeight == height &&
        scaledTurns == quarterTurns)
        return true;
    const auto decoded = picture.Decoded();
    if (width <= 0 || height <= 0 || !(decoded ? FitDecoded(dc, *decoded, width, height, quarterTurns)
                                               : RenderPlatformPicture(dc, picture, width, height, quarterTurns))) {
        DropScaled();
        return false;
    }
    scaledGeneration = picture.Generation();
    scaledWidth = width;
    scaledHeight = height;
    scaledTurns = quarterTurns;
    return true;
}

bool PictureView::RenderPlatformPicture(HDC dc, PictureHolder& picture, int width, int height, int quarterTurns) {
    DropScaled();
    scaled = RenderTurned(dc, picture, width, height, quarterTurns);
    return scaled != nullptr;
}

bool PictureView::BitmapOfSize(HDC dc, int turnedWidth, int turnedHeight) {
    // The first write to each page of a new bitmap costs the system a fault, on some machines longer
    // than the fitting itself: the next picture of the same size is fitted into the bitmap held.
    if (scaledPixels && fittedWidth == turnedWidth && fittedHeight == turnedHeight) {
        GdiFlush();
        return true;
    }
    DropScaled();
    scaled = CreatePixelBitmap(dc, turnedWidth, turnedHeight, &scaledPixels);
    if (!scaled)
        return false;
    fittedWidth = turnedWidth;
    fittedHeight = turnedHeight;
    return true;
}

bool PictureView::FitDecoded(HDC dc, const DecodedPicture& decoded, int width, int height, int quarterTurns) {
    const SourcePixels source{decoded.pixels.data(), static_cast<std::size_t>(decoded.width), decoded.width,
                              decoded.height};
    std::uint32_t* target = scaledPixels;
    int fittedAsDecoded = 0;
    if (asDecoded.Fitted(decoded, width, height, quarterTurns, fittedAsDecoded) && scaledPixels) {
        asDecoded.Forget();
        const RowHelper::FillRows rest = [&](int firstRow, int rowCount) {
            FitUprightRows(source, width, height, quarterTurns, target, fittedAsDecoded + firstRow, rowCount);
        };
        const int left = height - fittedAsDecoded;
        if (static_cast<long long>(width) * left < SharedFitPixels)
            rest(0, left);
        else
            fittingHelper.Fill(left, FitBandRows, rest);
        return true;
    }
    asDecoded.Forget();
    const bool sideways = quarterTurns % 2 == 1;
    const int turnedWidth = sideways ? height : width;
    const int turnedHeight = sideways ? width : height;
    if (!BitmapOfSize(dc, turnedWidth, turnedHeight))
        return false;
    target = scaledPixels;
    const RowHelper::FillRows fill = [&](int firstRow, int rowCount) {
        FitPixels(source, width, height, quarterTurns, target, firstRow, rowCount);
    };
    if (static_cast<long long>(width) * height < SharedFitPixels)
        fill(0, turnedHeight);
    else
        fittingHelper.Fill(turnedHeight, FitBandRows, fill);
    return true;
}

JpegRowListener* PictureView::FitAsDecoded(const Rect& box, int rotation) {
    asDecoded.Expect(box, rotation);
    return &asDecoded;
}

void PictureView::FittingAsDecoded::Expect(const Rect& shownBox, int shownRotation) {
    box = shownBox;
    rotation = shownRotation;
}

void PictureView::FittingAsDecoded::Begin(const DecodedPicture& picture, bool shared) {
    kept = false;
    fitting = false;
    // A turn that is no quarter turn is drawn by the world transform, not fitted.
    if (!IsQuarterTurn(rotation) || picture.width <= 0 || picture.height <= 0)
        return;
    ClientDc screen(nullptr);
    // The size painting will find, on the screen's pixels per inch as the window's paint has them.
    const int pictureWidth = PictureHolder::DevicePixels(picture.fullWidth, GetDeviceCaps(screen.Get(), LOGPIXELSX));
    const int pictureHeight = PictureHolder::DevicePixels(picture.fullHeight, GetDeviceCaps(screen.Get(), LOGPIXELSY));
    const PictureLayout layout = LayOutPicture(box, pictureWidth, pictureHeight, rotation);
    width = layout.drawRect.right - layout.drawRect.left;
    height = layout.drawRect.bottom - layout.drawRect.top;
    quarterTurns = QuarterTurns(rotation);
    if (width <= 0 || height <= 0)
        return;
    const bool sideways = quarterTurns % 2 == 1;
    // The bitmap is written before the picture it showed is replaced: no paint may copy it as that
    // picture's any more.
    view.scaledGeneration = 0;
    if (!view.BitmapOfSize(screen.Get(), sideways ? height : width, sideways ? width : height))
        return;
    serial = picture.decodeSerial;
    source = picture.pixels.data();
    sourceWidth = picture.width;
    sourceHeight = picture.height;
    target = view.scaledPixels;
    {
        std::lock_guard<std::mutex> lock(mutex);
        finalRows = 0;
        claimed = 0;
        told = 0;
        stop = false;
    }
    fitting = true;
    // Both of a shared decode's cores are busy: its rows are fitted only while it waits.
    onHelper = !shared;
    if (onHelper) {
        helperWork = [this] { FitOnHelper(); };
        view.fittingHelper.Start(helperWork);
    }
}

int PictureView::FittingAsDecoded::RowsReady() const { return FittedRowsFrom(sourceHeight, height, finalRows); }

bool PictureView::FittingAsDecoded::TakeBand(int& first, int& count) {
    const int ready = RowsReady();
    if (ready <= claimed)
        return false;
    first = claimed;
    count = std::min(ready - claimed, FitBandRows);
    claimed += count;
    return true;
}

void PictureView::FittingAsDecoded::RowsFinal(int rows) {
    if (!fitting)
        return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        finalRows = rows;
        // Woken for two bands' worth of rows, or the last: each wake-up costs the decoding thread a
        // call into the system, some 50 us under Wine.
        const int ready = RowsReady();
        wake = onHelper && (ready - told >= 2 * FitBandRows || ready == height);
        if (wake)
            told = ready;
    }
    if (wake)
        rowsCame.notify_one();
}

void PictureView::FittingAsDecoded::FitOnHelper() {
    const SourcePixels pixels{source, static_cast<std::size_t>(sourceWidth), sourceWidth, sourceHeight};
    for (;;) {
        int first = 0;
        int count = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            rowsCame.wait(lock, [&] { return stop || RowsReady() > claimed; });
            if (stop || !TakeBand(first, count))
                return;
        }
        FitUprightRows(pixels, width, height, quarterTurns, target, first, count);
    }
}

bool PictureView::FittingAsDecoded::WorkWhileWaiting() {
    if (!fitting)
        return false;
    int first = 0;
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!TakeBand(first, count))
            return false;
    }
    const SourcePixels pixels{source, static_cast<std::size_t>(sourceWidth), sourceWidth, sourceHeight};
    FitUprightRows(pixels, width, height, quarterTurns, target, first, count);
    return true;
}

void PictureView::FittingAsDecoded::End(bool ok) {
    if (!fitting)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    rowsCame.notify_one();
    if (onHelper)
        view.fittingHelper.Finish();
    fitting = false;
    kept = ok;
    rowsFitted = claimed;
}

bool PictureView::FittingAsDecoded::Fitted(const DecodedPicture& decoded, int fittedWidth, int fittedHeight,
                                           int turns, int& fitted) const {
    if (!kept || decoded.decodeSerial != serial || decoded.pixels.data() != source || fittedWidth != width ||
        fittedHeight != height || turns != quarterTurns || view.scaledPixels != target)
        return false;
    fitted = claimed;
    return true;
}

bool PictureView::Paint(HDC dc, PictureHolder& picture, const PictureViewState& state, PictureLayout& layout) {
    if (!picture.IsLoaded())
        return false;
    const int width = picture.WidthPixels(dc);
    const int height = picture.HeightPixels(dc);

    switch (BandFor(state.count, state.current)) {
    case BandLast:
        FillBand(dc, state.box, LastBandColour);
        break;
    case BandFirst:
        FillBand(dc, state.box, FirstBandColour);
        break;
    case BandNone:
        break;
    }

    const int saved = SaveDC(dc);
    layout = LayOutPicture(state.box, width, height, state.rotation);
    const Rect& dst = layout.drawRect;
    const int drawnWidth = dst.right - dst.left;
    const int drawnHeight = dst.bottom - dst.top;
    if (IsQuarterTurn(state.rotation)) {
        const int turns = QuarterTurns(state.rotation);
        if (PrepareScaled(dc, picture, drawnWidth, drawnHeight, turns)) {
            MemoryDc memory(dc);
            SelectedObject selected(memory.Get(), scaled);
            const Rect& shown = layout.shownRect;
            BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, memory.Get(), 0, 0,
                   SRCCOPY);
        }
    }
    if (state.rotation != 0) {
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM transform{static_cast<FLOAT>(layout.transform.m11), static_cast<FLOAT>(layout.transform.m12),
                              static_cast<FLOAT>(layout.transform.m21), static_cast<FLOAT>(layout.transform.m22),
                              static_cast<FLOAT>(layout.transform.dx),  static_cast<FLOAT>(layout.transform.dy)};
        SetWorldTransform(dc, &transform);
    }
    // A turn by other than quarter turns (only a hand-edited information file holds one) is left to
    // the world transform.
    if (!IsQuarterTurn(state.rotation))
        picture.Render(dc, dst.left, dst.top, drawnWidth, drawnHeight);
    if (state.count > 0 && state.selected)
        DrawSelectionFrame(dc, dst);
    RestoreDC(dc, saved);

    if (state.count > 0) {
        DrawPupilCrosses(dc, dst, state);
        const auto decoded = picture.Decoded();
        DrawFoundCircles(dc, dst, decoded ? decoded->fullWidth : 0, state);
    }
    return true;
}
