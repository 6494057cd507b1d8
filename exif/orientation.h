#pragma once

#include <string>

// The Exif Orientation of a picture (IFD0): how the camera stored a picture taken on its side.
// 1 to 8 as the file gives it; 0 when the head cannot be read, holds no Exif data or no Orientation.
int ReadOrientation(const std::string& path);

// The rotation (degrees, anticlockwise on screen) that shows a picture of the given Orientation
// upright: 3 half a turn, 6 a quarter turn clockwise, 8 a quarter turn anticlockwise. Every other
// value gives 0: 1 is upright already, and the mirrored ones (2, 4, 5, 7) cannot be shown by turning.
int UprightRotation(int orientation);
