#pragma once

#include <cstdint>
#include <vector>

#include "eyes/eye_finder.h"

// A grey copy of a picture for looking for a face or a pair of eyes in it: reduced by a whole factor,
// turned by quarter turns anticlockwise so that the face stands upright in it, and padded on every side
// with its own edge so that a face cut by the frame is whole enough to be found. The picture is read
// once, and its reduction turned as often as needed.
//
// Copy coordinates are continuous like the picture's; ToPicture takes a point of the copy back.
class GreyCopy {
public:
    // The picture reduced, as it stands.
    GreyCopy(const BgrRows& picture, int factor);
    // The same, but reduced only within [left, right) x [top, bottom) of the picture's pixels and black
    // elsewhere: for a search that reads nothing outside.
    struct Window {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    GreyCopy(const BgrRows& picture, int factor, Window only);
    // A copy as it stands, turned and padded by pad of its pixels.
    GreyCopy(const GreyCopy& upright, int quarterTurns, int pad);

    int Width() const { return width; }
    int Height() const { return height; }
    int QuarterTurns() const { return quarterTurns; }
    int Factor() const { return factor; }
    const std::uint8_t* Row(int y) const { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    Point ToPicture(Point copy) const;
    Point FromPicture(Point picture) const;

private:
    int width = 0;
    int height = 0;
    int factor = 1;
    int quarterTurns = 0;
    int pad = 0;
    // The reduced picture's size before it is turned.
    int reducedWidth = 0;
    int reducedHeight = 0;
    std::vector<std::uint8_t> pixels;
};
