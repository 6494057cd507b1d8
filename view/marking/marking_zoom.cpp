#include "view/marking/marking_zoom.h"

#include <algorithm>
#include <cmath>

#include "view/picture/picture_layout.h"

bool operator==(const FittedPicture& a, const FittedPicture& b) {
    return a.drawRect.left == b.drawRect.left && a.drawRect.top == b.drawRect.top &&
           a.drawRect.right == b.drawRect.right && a.drawRect.bottom == b.drawRect.bottom && a.rotation == b.rotation &&
           a.width == b.width && a.height == b.height;
}

std::vector<double> MarkingZoomSteps(double fittedScale) {
    std::vector<double> steps;
    if (!(fittedScale > 0.0) || fittedScale >= LargestMarkingZoom)
        return steps;
    // The steps grow by MarkingZoomStep while the one after them still leaves room for a last step
    // of at least a fifth up to the largest zoom.
    double zoom = fittedScale;
    while (zoom * MarkingZoomStep * 1.2 < LargestMarkingZoom) {
        zoom *= MarkingZoomStep;
        steps.push_back(zoom);
    }
    steps.push_back(LargestMarkingZoom);
    return steps;
}

void OwnFromTurned(int quarterTurns, int width, int height, const double turned[2], double own[2]) {
    const double x = turned[0];
    const double y = turned[1];
    // A quarter turn anticlockwise on the screen moves the picture's right edge to the top.
    switch (quarterTurns) {
    case 1:
        own[0] = width - y;
        own[1] = x;
        break;
    case 2:
        own[0] = width - x;
        own[1] = height - y;
        break;
    case 3:
        own[0] = y;
        own[1] = height - x;
        break;
    default:
        own[0] = x;
        own[1] = y;
        break;
    }
}

void TurnedFromOwn(int quarterTurns, int width, int height, const double own[2], double turned[2]) {
    const double x = own[0];
    const double y = own[1];
    switch (quarterTurns) {
    case 1:
        turned[0] = y;
        turned[1] = width - x;
        break;
    case 2:
        turned[0] = width - x;
        turned[1] = height - y;
        break;
    case 3:
        turned[0] = height - y;
        turned[1] = x;
        break;
    default:
        turned[0] = x;
        turned[1] = y;
        break;
    }
}

MarkingZoom::MarkingZoom(const FittedPicture& fittedPicture) : fitted(fittedPicture) {
    turns = IsQuarterTurn(fitted.rotation) ? ::QuarterTurns(fitted.rotation) : 0;
    view = IsQuarterTurn(fitted.rotation) ? QuarterTurnedRect(fitted.drawRect, turns) : fitted.drawRect;
    const int viewWidth = view.right - view.left;
    const int viewHeight = view.bottom - view.top;
    // A picture turned by other than quarter turns is drawn by a world transform; its view stays fitted.
    if (!IsQuarterTurn(fitted.rotation) || fitted.width <= 0 || fitted.height <= 0 || viewWidth <= 0 || viewHeight <= 0)
        return;
    steps = MarkingZoomSteps(Scale());
}

int MarkingZoom::TurnedWidth() const { return turns % 2 == 0 ? fitted.width : fitted.height; }
int MarkingZoom::TurnedHeight() const { return turns % 2 == 0 ? fitted.height : fitted.width; }

double MarkingZoom::Scale() const {
    if (step > 0)
        return scale;
    if (TurnedWidth() <= 0 || TurnedHeight() <= 0)
        return 0.0;
    return std::min(static_cast<double>(view.right - view.left) / TurnedWidth(),
                    static_cast<double>(view.bottom - view.top) / TurnedHeight());
}

void MarkingZoom::ClientToTurned(double x, double y, double turned[2]) const {
    if (step > 0) {
        turned[0] = originX + (x - view.left) / scale;
        turned[1] = originY + (y - view.top) / scale;
        return;
    }
    // The fitted view as it is drawn: the turned picture stretched over the view. (Turned sideways, the
    // view may lie half a pixel off the centre that ClientToImage turns about, so clicks in the fitted
    // view keep to ClientToImage while the zoom keeps to what is seen.)
    turned[0] = (x - view.left) * TurnedWidth() / (view.right - view.left);
    turned[1] = (y - view.top) * TurnedHeight() / (view.bottom - view.top);
}

bool MarkingZoom::Turn(int notches, int x, int y) {
    const int target = std::clamp(step + notches, 0, StepCount());
    if (target == step)
        return false;
    const double atX = std::clamp(x, view.left, view.right - 1) + 0.5;
    const double atY = std::clamp(y, view.top, view.bottom - 1) + 0.5;
    double under[2];
    ClientToTurned(atX, atY, under);
    // What the cursor's screen pixel showed stays in view as a whole: at the view's edge, zooming in
    // about the pixel's centre alone would push the part of it beyond the centre out of the view, and
    // with it the picture's edge.
    const double half = 0.5 / Scale();
    step = target;
    if (step == 0)
        return true;
    scale = steps[static_cast<size_t>(step - 1)];
    const double viewWidth = (view.right - view.left) / scale;
    const double viewHeight = (view.bottom - view.top) / scale;
    originX = std::min(std::max(under[0] - (atX - view.left) / scale, under[0] + half - viewWidth), under[0] - half);
    originY = std::min(std::max(under[1] - (atY - view.top) / scale, under[1] + half - viewHeight), under[1] - half);
    // The view shows no more than the picture: its corner stays inside it. (A picture of a few pixels,
    // whose fitted scales differ much, may still be narrower than the view; it then starts at its edge.)
    originX = std::clamp(originX, 0.0, std::max(0.0, TurnedWidth() - viewWidth));
    originY = std::clamp(originY, 0.0, std::max(0.0, TurnedHeight() - viewHeight));
    return true;
}

void MarkingZoom::ClientToImage(int x, int y, double point[2]) const {
    if (step == 0) {
        double unused[2];
        ::ClientToImage(fitted.drawRect, fitted.rotation, x, y, x, y, point, unused);
        return;
    }
    double turned[2];
    ClientToTurned(x + 0.5, y + 0.5, turned);
    double own[2];
    OwnFromTurned(turns, fitted.width, fitted.height, turned, own);
    point[0] = own[0] / fitted.width - 0.5;
    point[1] = 0.5 - own[1] / fitted.height;
}

PixelPoint MarkingZoom::ImageToClient(const double point[2]) const {
    if (step == 0) {
        PixelPoint client;
        PixelPoint unused;
        ::ImageToClient(fitted.drawRect, fitted.rotation, point, point, client, unused);
        return client;
    }
    const double own[2] = {(point[0] + 0.5) * fitted.width, (0.5 - point[1]) * fitted.height};
    double turned[2];
    TurnedFromOwn(turns, fitted.width, fitted.height, own, turned);
    return {static_cast<int>(std::floor(view.left + (turned[0] - originX) * scale)),
            static_cast<int>(std::floor(view.top + (turned[1] - originY) * scale))};
}
