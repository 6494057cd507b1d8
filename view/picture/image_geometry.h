#pragma once

#include "catalogue/fit_rect.h"

// The picture's own coordinate system, in which pupil marks are stored: a point is (u, v), its
// distance from the centre of the unrotated picture divided by the displayed width and height, u to
// the right and v upwards. It depends neither on the window's size nor on the picture's rotation.

// A world transform: (x, y) maps to (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).
struct RotationTransform {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;
};

// A circle found about a mark, outlined over the picture: its centre in image coordinates, its radius
// in the picture's own pixels (0: none was found).
struct FoundCircle {
    double point[2] = {0.0, 0.0};
    double radius = 0.0;
};

// A pixel position in client coordinates.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

double DegreesToRadians(int degrees);

// Turns by angle (radians) about the origin, or about (cx, cy).
RotationTransform MakeRotation(double angle);
RotationTransform MakeRotation(double angle, double cx, double cy);
// out may be point itself.
void TransformPoint(const double point[2], const RotationTransform& transform, double out[2]);

// drawRect is the unrotated rectangle the picture was painted into, rotation its turn in degrees
// (positive anticlockwise on screen).
void ClientToImage(const Rect& drawRect, int rotation, int x1, int y1, int x2, int y2, double point1[2],
                   double point2[2]);
void ImageToClient(const Rect& drawRect, int rotation, const double point1[2], const double point2[2],
                   PixelPoint& client1, PixelPoint& client2);

// Left and top edges inside, right and bottom outside.
bool ContainsPoint(const Rect& rect, int x, int y);
