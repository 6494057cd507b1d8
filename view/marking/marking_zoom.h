#pragma once

#include <vector>

#include "catalogue/fit_rect.h"
#include "view/picture/image_geometry.h"

// Zooming the picture's view while the pupils are marked, so that a mark can be placed at the
// picture's own precision instead of the fitted view's few picture pixels per screen pixel.
//
// Positions in client pixels are continuous here: pixel x spans x to x + 1, so its centre is x + 0.5.
// Positions in the picture are in its own pixels, turned as it is shown: the turned picture is
// turnedWidth x turnedHeight with its top left corner at (0, 0).

// Four screen pixels per picture pixel: a click lands within an eighth of a picture pixel.
constexpr double LargestMarkingZoom = 4.0;
// Each wheel notch multiplies the zoom by this much.
constexpr double MarkingZoomStep = 1.5;

// The picture as the last paint fitted it into the window.
struct FittedPicture {
    // The unrotated rectangle it is fitted into, in client pixels.
    Rect drawRect;
    // Its turn in degrees, positive anticlockwise.
    int rotation = 0;
    // Its own size in pixels, unturned; 0 when it is not known.
    int width = 0;
    int height = 0;
};
bool operator==(const FittedPicture& a, const FittedPicture& b);
inline bool operator!=(const FittedPicture& a, const FittedPicture& b) { return !(a == b); }

// The zooms after the fitted one (fittedScale screen pixels per picture pixel), growing by
// MarkingZoomStep and ending exactly on LargestMarkingZoom; the last step is never smaller than a
// fifth so that a notch always shows a change. Empty when the fitted view shows the picture at the
// largest zoom or more.
std::vector<double> MarkingZoomSteps(double fittedScale);

// The view of the picture while marking: fitted, or zoomed by one of the steps about a chosen point.
// The zoomed view covers exactly the fitted picture's place on the screen and never shows beyond the
// picture's edges. Only pictures turned by quarter turns zoom.
class MarkingZoom {
public:
    MarkingZoom() = default;
    explicit MarkingZoom(const FittedPicture& fitted);

    const FittedPicture& Fitted() const { return fitted; }
    // Where the view is on the screen: the fitted picture as shown, turned.
    const Rect& View() const { return view; }
    bool IsFitted() const { return step == 0; }
    // 0 for the fitted view, then 1 up to StepCount().
    int Step() const { return step; }
    int StepCount() const { return static_cast<int>(steps.size()); }
    // Screen pixels per picture pixel; in the fitted view the smaller of its two scales.
    double Scale() const;
    int QuarterTurns() const { return turns; }
    int TurnedWidth() const;
    int TurnedHeight() const;

    // Zooms in (notches > 0) or out by that many steps about the client pixel (x, y), whose picture
    // point stays under it as far as the picture's edges allow; a cursor beside the view zooms about
    // the nearest point of it. False when the view stays as it was.
    bool Turn(int notches, int x, int y);

    // Image coordinates (u, v) of the client pixel (x, y): in the fitted view exactly as ClientToImage
    // has always given them, in a zoomed view those of the pixel's centre.
    void ClientToImage(int x, int y, double point[2]) const;
    // The client pixel that shows the image point: in the fitted view as ImageToClient, in a zoomed
    // view the pixel the point lies in.
    PixelPoint ImageToClient(const double point[2]) const;
    // The turned picture's point at the continuous client position (x, y) in the view as it is.
    void ClientToTurned(double x, double y, double turned[2]) const;

private:
    FittedPicture fitted;
    Rect view;
    int turns = 0;
    std::vector<double> steps;
    int step = 0;
    // The zoomed view: its scale, and the turned picture's point at the view's top left corner.
    double scale = 1.0;
    double originX = 0.0;
    double originY = 0.0;
};

// The picture's own pixel position (unturned, y downwards, continuous) of the point at turned
// position turned, for a width x height picture turned by quarterTurns anticlockwise; and back.
void OwnFromTurned(int quarterTurns, int width, int height, const double turned[2], double own[2]);
void TurnedFromOwn(int quarterTurns, int width, int height, const double own[2], double turned[2]);
