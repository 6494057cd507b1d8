/*
 * Converts pairs of points between client pixels and the picture's own coordinates, and builds the
 * turns this takes. Both directions reduce the rectangle to its size and centre, then work on
 * offsets from that centre. Going in, a point is flipped, turned back and divided by the size;
 * going out runs the same steps in reverse order.
 */
#include "view/picture/image_geometry.h"

#include <cmath>

double DegreesToRadians(int degrees) { return degrees * 0.017453292519943295; }

RotationTransform MakeRotation(double angle) { return MakeRotation(angle, 0.0, 0.0); }

RotationTransform MakeRotation(double angle, double cx, double cy) {
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    RotationTransform transform;
    transform.m11 = cosine;
    transform.m12 = sine;
    transform.m21 = -sine;
    transform.m22 = cosine;
    // The shift keeps (cx, cy) in place: a quarter turn about (10, 0) gives dx 10 and dy -10,
    // which brings (10, 0) back to itself.
    transform.dx = (1.0 - cosine) * cx + sine * cy;
    transform.dy = (1.0 - cosine) * cy - sine * cx;
    return transform;
}

void TransformPoint(const double point[2], const RotationTransform& transform, double out[2]) {
    // Both coordinates are read before out is written, since the callers below pass one array as
    // both.
    const double x = point[0];
    const double y = point[1];
    out[0] = x * transform.m11 + y * transform.m21 + transform.dx;
    out[1] = x * transform.m12 + y * transform.m22 + transform.dy;
}

namespace {

struct PictureFrame {
    double width;
    double height;
    double centreX;
    double centreY;
};

PictureFrame FrameOf(const Rect& drawRect) {
    return {static_cast<double>(drawRect.right - drawRect.left), static_cast<double>(drawRect.bottom - drawRect.top),
            (drawRect.left + drawRect.right) * 0.5, (drawRect.top + drawRect.bottom) * 0.5};
}

// Client pixels have y downwards, image coordinates y upwards; turning by -rotation there is the
// same turn on screen as the painting's turn by -rotation in device coordinates.
void OneClientToImage(const PictureFrame& frame, int rotation, int x, int y, double point[2]) {
    point[0] = x - frame.centreX;
    point[1] = -(y - frame.centreY);
    if (rotation != 0)
        TransformPoint(point, MakeRotation(-DegreesToRadians(rotation)), point);
    // Dividing must follow the turn, because the sides may differ. In a 200 x 100 rectangle at (0,
    // 0) turned by 90, client (100, 0) becomes (0, 50), then (50, 0), then (0.25, 0). An empty
    // rectangle would divide by zero.
    point[0] /= frame.width;
    point[1] /= frame.height;
}

PixelPoint OneImageToClient(const PictureFrame& frame, int rotation, const double point[2]) {
    double scaled[2] = {frame.width * point[0], frame.height * point[1]};
    if (rotation != 0)
        TransformPoint(scaled, MakeRotation(DegreesToRadians(rotation)), scaled);
    // The casts drop the fraction towards zero, so 99.9 becomes 99.
    return {static_cast<int>(scaled[0] + frame.centreX), static_cast<int>(frame.centreY - scaled[1])};
}

} // namespace

void ClientToImage(const Rect& drawRect, int rotation, int x1, int y1, int x2, int y2, double point1[2],
                   double point2[2]) {
    const PictureFrame frame = FrameOf(drawRect);
    OneClientToImage(frame, rotation, x1, y1, point1);
    OneClientToImage(frame, rotation, x2, y2, point2);
}

// A turned picture can reach past drawRect, so results may lie outside it or be negative.
void ImageToClient(const Rect& drawRect, int rotation, const double point1[2], const double point2[2],
                   PixelPoint& client1, PixelPoint& client2) {
    const PictureFrame frame = FrameOf(drawRect);
    client1 = OneImageToClient(frame, rotation, point1);
    client2 = OneImageToClient(frame, rotation, point2);
}

// An empty rectangle contains no point.
bool ContainsPoint(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}
