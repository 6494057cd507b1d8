#pragma once

#include <cstdint>

#include "catalogue/fit_rect.h"
#include "view/picture/image_geometry.h"

// Where one paint puts the current picture, worked out from plain values.

// The band that tells the first and the last picture apart; one picture alone is the last.
enum PictureBand { BandNone, BandFirst, BandLast };
PictureBand BandFor(int count, int current);

// A multiple of 90 degrees can be drawn by moving pixels, exact on every platform.
bool IsQuarterTurn(int rotation);
// Anticlockwise quarter turns, 0 to 3, of a rotation that is a multiple of 90.
int QuarterTurns(int rotation);

struct PictureLayout {
    // The unrotated rectangle the picture is fitted into.
    Rect drawRect;
    // The bounding rectangle of the turned picture, from its truncated turned corners.
    Rect hitRect;
    // Where the pixels of a picture turned by quarter turns go: drawRect turned about its centre,
    // exact in integers.
    Rect shownRect;
    // The turn about drawRect's centre in device coordinates (y downwards); identity for rotation 0.
    RotationTransform transform;
};

// width and height are the picture's size in device pixels.
PictureLayout LayOutPicture(const Rect& box, int width, int height, int rotation);

// drawRect turned by quarterTurns about its centre, exact in integers: where the pixels of a picture
// fitted into drawRect go when it is turned.
Rect QuarterTurnedRect(const Rect& drawRect, int quarterTurns);

// Turns a block of top-down rows of pixels anticlockwise by quarterTurns; target has room for
// width * height pixels and gets height-wide rows when the turn is odd.
void TurnPixels(const std::uint32_t* source, int width, int height, int quarterTurns, std::uint32_t* target);
