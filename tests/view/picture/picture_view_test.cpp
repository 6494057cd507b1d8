/*
 * Paints real JPEG pictures through PictureView onto a bitmap in memory and reads single pixels
 * back. The fixture writes a JPEG with four differently coloured quadrants, loads it into a
 * PictureHolder and supplies a view and a white canvas; a test adjusts the PictureViewState, calls
 * Paint and then looks at places worked out from the layout Paint filled in. Tests that paint more
 * than once on the fixture's canvas clear it in between, since Paint leaves the surroundings of
 * the picture alone. The last test needs no fixture: it compares two views pixel by pixel, one of
 * which fitted its rows while the decode was still running.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "../../catalogue/catalogue_fixture.h"
#include "decode/picture_file_decode.h"
#include "tests/support/picture_fixture.h"
#include "view/picture/gdi_objects.h"
#include "view/picture/picture_view.h"

namespace {

const COLORREF Canvas = RGB(255, 255, 255);

// A white 32-bit bitmap on a memory device context, painted into as the window would be.
class CanvasDc {
public:
    // The initialisers run in the order the members are declared: the device context first, then
    // the bitmap made for it, then the selection of that bitmap. Destruction runs the other way
    // round, so the selection ends before the bitmap goes, which GDI needs because it does not
    // delete a bitmap that is still selected.
    CanvasDc(int canvasWidth, int canvasHeight)
        : width(canvasWidth), height(canvasHeight), memory(nullptr),
          bitmap(CreatePixelBitmap(memory.Get(), canvasWidth, canvasHeight, &pixels)),
          selected(memory.Get(), bitmap.Get()) {
        Clear();
    }

    void Clear() {
        // FillRect leaves out the right and bottom edges, so width and height themselves are the
        // right limits to cover the last column and row.
        RECT all{0, 0, width, height};
        HBRUSH white = CreateSolidBrush(Canvas);
        FillRect(Dc(), &all, white);
        DeleteObject(white);
    }
    HDC Dc() const { return memory.Get(); }
    COLORREF At(int x, int y) const { return GetPixel(Dc(), x, y); }
    bool SamePixelsAs(const CanvasDc& other) const {
        // GDI may hold drawing calls back in a batch; they have to be carried out before the
        // bitmap's memory is read directly. GetPixel in At needs no such step.
        GdiFlush();
        // The sizes are compared first, so memcmp cannot run past the end of the smaller bitmap.
        // Four bytes a pixel are compared, the one that carries no colour included: 400 by 300
        // makes 480000 bytes.
        return width == other.width && height == other.height &&
               std::memcmp(pixels, other.pixels, static_cast<std::size_t>(width) * height * 4) == 0;
    }

private:
    int width;
    int height;
    // Has to stay declared before bitmap: CreatePixelBitmap writes the address here while bitmap
    // is initialised, and a later declaration would set it back to nullptr afterwards.
    std::uint32_t* pixels = nullptr;
    MemoryDc memory;
    OwnedObject bitmap;
    SelectedObject selected;
};

class PictureViewTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can count on a loaded
    // picture; TearDown still runs and removes the folder.
    void SetUp() override {
        folder = fixture::FreshFolder("picture_view");
        ASSERT_TRUE(WriteQuadrantJpeg(folder + "\\quadrants.jpg", 400, 300, DistinctQuadrants));
        ASSERT_TRUE(picture.LoadFromFile(folder + "\\quadrants.jpg"));
    }
    void TearDown() override { fixture::RemoveTree(folder); }

    // The middle picture of three, which gets no band, in a square box where the picture of 400 by
    // 300 has the same size upright and sideways. Fields not set here keep their defaults.
    PictureViewState State(int rotation) const {
        PictureViewState state;
        state.box = {0, 0, 400, 400};
        state.count = 3;
        state.current = 1;
        state.rotation = rotation;
        return state;
    }

    // Declared before picture, so it is set up earlier and torn down later than the holder that
    // works under it.
    OleForTest ole;
    std::string folder;
    PictureHolder picture;
    PictureView view;
    CanvasDc canvas{800, 500};
};

struct Sample {
    int x, y;
    COLORREF colour;
};

void ExpectColours(const CanvasDc& canvas, const Sample* samples, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Sample& s = samples[i];
        // Picture colours have been through JPEG, which is lossy, so they go through SameColour
        // instead of ==. The failure message shows them in hex as a COLORREF, with blue in the
        // highest of the three bytes and red in the lowest.
        const COLORREF seen = canvas.At(s.x, s.y);
        EXPECT_TRUE(SameColour(seen, s.colour))
            << "at " << s.x << "," << s.y << " seen " << std::hex << seen << " wanted " << s.colour;
    }
}

TEST_F(PictureViewTest, AnUprightPictureFillsItsFittedPlaceInTheBox) {
    PictureLayout layout;
    ASSERT_TRUE(view.Paint(canvas.Dc(), picture, State(0), layout));
    EXPECT_EQ(layout.drawRect.top, 50);
    EXPECT_EQ(layout.drawRect.bottom, 350);
    // The picture covers y 50 to 349 and its quadrants meet at (200, 200), so the first four
    // points are the quadrants' centres. The next two lie close to opposite corners and show that
    // the picture reaches its edges.
    const Sample samples[] = {
        {100, 125, DistinctQuadrants.topLeft},
        {300, 125, DistinctQuadrants.topRight},
        {100, 275, DistinctQuadrants.bottomLeft},
        {300, 275, DistinctQuadrants.bottomRight},
        {5, 52, DistinctQuadrants.topLeft},
        {394, 347, DistinctQuadrants.bottomRight},
        // Above and below the picture the box stays as it was (no band in the middle of three).
        {200, 45, Canvas},
        {200, 355, Canvas},
    };
    ExpectColours(canvas, samples, std::size(samples));
}

struct TurnCase {
    int rotation;
    // The quadrant colours seen at the shown picture's top left, top right, bottom left, bottom right.
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(PictureViewTest, TurnedPicturesShowTheirQuadrantsWhereTheTurnPutsThem) {
    const Quadrants& q = DistinctQuadrants;
    const TurnCase cases[] = {
        // Anticlockwise: the top right quadrant goes to the top left.
        {90, q.topRight, q.bottomRight, q.topLeft, q.bottomLeft},
        {-270, q.topRight, q.bottomRight, q.topLeft, q.bottomLeft},
        {-90, q.bottomLeft, q.topLeft, q.bottomRight, q.topRight},
        {270, q.bottomLeft, q.topLeft, q.bottomRight, q.topRight},
        {180, q.bottomRight, q.bottomLeft, q.topRight, q.topLeft},
        {-180, q.bottomRight, q.bottomLeft, q.topRight, q.topLeft},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation);
        // Without this the pixels of the previous turn would still stand beside the picture, where
        // the samples expect the bare canvas.
        canvas.Clear();
        PictureLayout layout;
        ASSERT_TRUE(view.Paint(canvas.Dc(), picture, State(c.rotation), layout));
        const Rect& shown = layout.shownRect;
        // A quarter in from each edge is the centre of a quadrant, whichever way the picture lies.
        // Turned by 90 it is shown at {50, 0, 350, 400}, which gives steps of 75 and 100 and the
        // points x 125 and 275, y 100 and 300.
        const int quarterWidth = (shown.right - shown.left) / 4;
        const int quarterHeight = (shown.bottom - shown.top) / 4;
        const int left = shown.left + quarterWidth;
        const int right = shown.right - quarterWidth;
        const int top = shown.top + quarterHeight;
        const int bottom = shown.bottom - quarterHeight;
        const Sample samples[] = {
            {left, top, c.topLeft},
            {right, top, c.topRight},
            {left, bottom, c.bottomLeft},
            {right, bottom, c.bottomRight},
            // The corners of the turned picture are covered, and beside it the box is untouched.
            {shown.left + 2, shown.top + 2, c.topLeft},
            {shown.right - 3, shown.bottom - 3, c.bottomRight},
            {shown.left - 3, (shown.top + shown.bottom) / 2, Canvas},
            {shown.right + 2, (shown.top + shown.bottom) / 2, Canvas},
        };
        ExpectColours(canvas, samples, std::size(samples));
    }
}

TEST_F(PictureViewTest, SidewaysPicturesStayInsideTheirBox) {
    // One box is wider and one narrower than it is high, so each side limits the size once. Fitted
    // upright into 700 by 400 the picture would be 533 wide, and turned it would stand 533 high in
    // a box of 400; this is what the fit into a square prevents.
    const Rect boxes[] = {{0, 0, 700, 400}, {0, 0, 300, 500}};
    for (const Rect& box : boxes) {
        for (int rotation : {90, -90, 270, -270}) {
            SCOPED_TRACE(::testing::Message() << "rotation " << rotation << " box " << box.right << "x" << box.bottom);
            canvas.Clear();
            // Both boxes are narrower than the canvas of 800, so the column two pixels to the
            // right of the box can still be read.
            PictureViewState state = State(rotation);
            state.box = box;
            PictureLayout layout;
            ASSERT_TRUE(view.Paint(canvas.Dc(), picture, state, layout));
            EXPECT_GE(layout.shownRect.left, box.left);
            EXPECT_GE(layout.shownRect.top, box.top);
            EXPECT_LE(layout.shownRect.right, box.right);
            EXPECT_LE(layout.shownRect.bottom, box.bottom);
            // Nothing of the picture beyond the box.
            EXPECT_EQ(canvas.At(box.right + 2, (box.top + box.bottom) / 2), Canvas);
        }
    }
}

TEST_F(PictureViewTest, BandColourMarksTheFirstAndTheLastPicture) {
    // A single picture is first and last at once and gets the last colour. The middle one gets no
    // band, so the canvas shows through.
    const struct {
        int count, current;
        COLORREF band;
    } cases[] = {
        {3, 0, PictureView::FirstBandColour},
        {3, 2, PictureView::LastBandColour},
        {1, 0, PictureView::LastBandColour},
        {3, 1, Canvas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " of " << c.count);
        canvas.Clear();
        PictureViewState state = State(0);
        state.count = c.count;
        state.current = c.current;
        PictureLayout layout;
        ASSERT_TRUE(view.Paint(canvas.Dc(), picture, state, layout));
        // The picture takes y 50 to 349 of the box, which leaves strips of 50 rows above and
        // below; 25 and 375 are their middles. The band is drawn and not decoded, so its colour is
        // compared exactly.
        EXPECT_EQ(canvas.At(200, 25), c.band);
        EXPECT_EQ(canvas.At(200, 375), c.band);
        // The band is the box's area, drawn with a black outline; the picture covers its middle.
        if (c.band != Canvas) {
            EXPECT_EQ(canvas.At(200, 0), RGB(0, 0, 0));
        }
        EXPECT_TRUE(SameColour(canvas.At(100, 125), DistinctQuadrants.topLeft));
        // This point lies 50 pixels to the right of the box, where the band must not reach.
        EXPECT_EQ(canvas.At(450, 200), Canvas);
    }
}

TEST_F(PictureViewTest, SelectedPictureCarriesARedFrameThatTurnsWithIt) {
    for (int rotation : {0, 90, 180, -90}) {
        SCOPED_TRACE(::testing::Message() << "rotation " << rotation);
        PictureViewState state = State(rotation);
        for (bool selected : {false, true}) {
            canvas.Clear();
            state.selected = selected;
            PictureLayout layout;
            ASSERT_TRUE(view.Paint(canvas.Dc(), picture, state, layout));
            const Rect& shown = layout.shownRect;
            const int middleX = (shown.left + shown.right) / 2;
            const int middleY = (shown.top + shown.bottom) / 2;
            // Right and bottom are exclusive, so right - 2 is the last column but one, as left + 1
            // is the second: the inner line of the frame on each side. Upright that is x 1 and
            // 398, y 51 and 348.
            const Sample edges[] = {
                {shown.left + 1, middleY, PictureView::SelectionColour},
                {shown.right - 2, middleY, PictureView::SelectionColour},
                {middleX, shown.top + 1, PictureView::SelectionColour},
                {middleX, shown.bottom - 2, PictureView::SelectionColour},
            };
            for (const Sample& edge : edges) {
                // The same four points are read with and without the selection, so the test also
                // fails if red shows up on a picture that is not selected.
                const bool red = canvas.At(edge.x, edge.y) == PictureView::SelectionColour;
                EXPECT_EQ(red, selected) << "at " << edge.x << "," << edge.y;
            }
            // The frame is two pixels wide: the picture shows just inside it.
            EXPECT_NE(canvas.At(shown.left + 5, middleY + 10), PictureView::SelectionColour);
        }
    }
}

TEST_F(PictureViewTest, PupilMarksAreGreenCrossesAtTheirImageCoordinates) {
    for (int rotation : {0, 90, -90, 180}) {
        SCOPED_TRACE(::testing::Message() << "rotation " << rotation);
        canvas.Clear();
        PictureViewState state = State(rotation);
        // Image coordinates are fractions of the picture's width and height, measured from its
        // centre with y pointing up. They belong to the unturned picture and stay the same for
        // every rotation in the loop.
        state.pupil1[0] = -0.25;
        state.pupil1[1] = 0.125;
        state.pupil2[0] = 0.25;
        state.pupil2[1] = 0.125;
        PictureLayout layout;
        ASSERT_TRUE(view.Paint(canvas.Dc(), picture, state, layout));
        PixelPoint points[2];
        // Takes drawRect, not shownRect, together with the rotation, since the turn is worked out
        // inside. The loop checks only that Paint draws where this function points; the numbers at
        // the end of the test pin the function itself.
        ImageToClient(layout.drawRect, rotation, state.pupil1, state.pupil2, points[0], points[1]);
        for (const PixelPoint& p : points) {
            // Five pixels on each side of the point, the point itself included, and no more.
            const Sample arms[] = {
                {p.x, p.y, PictureView::PupilColour},     {p.x - 5, p.y, PictureView::PupilColour},
                {p.x + 5, p.y, PictureView::PupilColour}, {p.x, p.y - 5, PictureView::PupilColour},
                {p.x, p.y + 5, PictureView::PupilColour},
            };
            for (const Sample& arm : arms)
                EXPECT_EQ(canvas.At(arm.x, arm.y), arm.colour) << arm.x << "," << arm.y;
            // One pixel beyond each tip of the horizontal arm must be free, which limits it to 11
            // pixels. The point off both axes tells a cross from a filled square or a diagonal
            // one.
            EXPECT_NE(canvas.At(p.x + 6, p.y), PictureView::PupilColour);
            EXPECT_NE(canvas.At(p.x - 6, p.y), PictureView::PupilColour);
            EXPECT_NE(canvas.At(p.x + 3, p.y + 3), PictureView::PupilColour);
        }
    }
    // The pupils of an unturned picture: a quarter of its width either side of the centre, an eighth
    // of its height above it.
    PixelPoint left;
    PixelPoint right;
    const double p1[2] = {-0.25, 0.125};
    const double p2[2] = {0.25, 0.125};
    ImageToClient({0, 50, 400, 350}, 0, p1, p2, left, right);
    // 200 - 0.25 * 400 = 100 and 200 + 0.25 * 400 = 300. The height is 200 - 0.125 * 300 = 162.5,
    // which loses its half.
    EXPECT_EQ(left.x, 100);
    EXPECT_EQ(right.x, 300);
    EXPECT_EQ(left.y, 162);
}

TEST_F(PictureViewTest, UnmarkedPictureHasNoCrosses) {
    PictureLayout layout;
    ASSERT_TRUE(view.Paint(canvas.Dc(), picture, State(0), layout));
    // Row 200 runs through the centre of the picture, where coordinates of (0, 0) would land: a
    // cross drawn there by mistake would put its horizontal arm on this row.
    int green = 0;
    for (int x = 0; x < 400; x += 1)
        green += canvas.At(x, 200) == PictureView::PupilColour ? 1 : 0;
    EXPECT_EQ(green, 0);
}

TEST_F(PictureViewTest, WithoutAPictureNothingIsPaintedAndTheLayoutStays) {
    picture.Release();
    PictureLayout layout;
    // Recognisable values, so that a Paint which fills in the layout before it finds the holder
    // empty is noticed.
    layout.drawRect = {1, 2, 3, 4};
    PictureViewState state = State(0);
    state.count = 1;
    // Asks for a selection frame too, so there is something to draw if Paint does not stop at the
    // empty holder.
    state.selected = true;
    EXPECT_FALSE(view.Paint(canvas.Dc(), picture, state, layout));
    EXPECT_EQ(layout.drawRect.right, 3);
    EXPECT_EQ(canvas.At(200, 25), Canvas);
    EXPECT_EQ(canvas.At(200, 200), Canvas);
}

TEST_F(PictureViewTest, RepaintingAfterTheHolderLoadedAnotherPictureShowsTheNewOne) {
    PictureLayout layout;
    ASSERT_TRUE(view.Paint(canvas.Dc(), picture, State(0), layout));
    // The colours of the first picture in the order of a half turn, at the same size. View, box
    // and rotation stay the same, so only the holder's picture tells the two paints apart; a view
    // that kept its fitted pixels by box and rotation alone would show the old ones.
    const Quadrants swapped = {DistinctQuadrants.bottomRight, DistinctQuadrants.bottomLeft, DistinctQuadrants.topRight,
                               DistinctQuadrants.topLeft};
    ASSERT_TRUE(WriteQuadrantJpeg(folder + "\\other.jpg", 400, 300, swapped));
    picture.Release();
    ASSERT_TRUE(picture.LoadFromFile(folder + "\\other.jpg"));
    canvas.Clear();
    ASSERT_TRUE(view.Paint(canvas.Dc(), picture, State(0), layout));
    EXPECT_TRUE(SameColour(canvas.At(100, 125), swapped.topLeft));
}

// Fitted as it is decoded, a picture shows the pixels of the same picture fitted after its decode,
// upright and turned, whether the decode keeps to one core (the fitting on the helper thread) or
// shares the rows between two (the fitting while the first waits for the second).
TEST(PictureViewAsDecoded, ShowsThePixelsOfAFitAfterTheDecode) {
    const char* const files[] = {"jpeg/cjpeg_8000x6000.jpg", "jpeg/cjpeg_8000x6000_restart.jpg",
                                 "jpeg/textured_420.jpg"};
    const Rect box{0, 0, 400, 300};
    for (const char* file : files) {
        for (int rotation : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::string(file) + " turned " + std::to_string(rotation));
            const std::string path = std::string(TEST_DATA_DIR) + "/" + file;
            // New views for each file and turn, so neither can reuse rows from an earlier round.
            PictureView asDecoded;
            PictureView afterwards;
            JpegDecodeRun run;
            run.threads = 2;
            // Must be set before the decode starts, because the decoder hands its rows to the view
            // through it. Box and rotation are the ones passed to DecodePictureFile and later to
            // Paint, so the rows are fitted for the place they are shown in.
            run.rows = asDecoded.FitAsDecoded(box, rotation);
            auto decoded = std::make_shared<DecodedPicture>();
            ASSERT_EQ(JpegDecodeOk, DecodePictureFile(path, ShownArea{box, rotation}, *decoded, run));
            PictureRequest request;
            request.path = path;
            PictureHolder holder;
            // Both views paint from this one holder, so the decoded pixels are the same and only
            // the moment of the fitting differs.
            holder.TakeDecoded(request, decoded);
            PictureViewState state;
            state.box = box;
            state.count = 3;
            state.current = 1;
            state.rotation = rotation;
            CanvasDc seen{400, 300};
            CanvasDc expected{400, 300};
            PictureLayout layout;
            ASSERT_TRUE(asDecoded.Paint(seen.Dc(), holder, state, layout));
            ASSERT_TRUE(afterwards.Paint(expected.Dc(), holder, state, layout));
            EXPECT_TRUE(seen.SamePixelsAs(expected));
            // A camera picture's decode takes long enough for the helper to fit rows meanwhile.
            if (std::string(file) == files[0]) {
                // Equal pixels alone would not show this: a view that dropped its early rows and
                // fitted again in Paint would pass the comparison as well.
                EXPECT_GT(asDecoded.RowsFittedWhileDecoded(), 0);
            }
        }
    }
}

} // namespace
