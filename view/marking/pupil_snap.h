#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "eyes/eye_finder.h"
#include "view/picture/image_geometry.h"
#include "view/picture/picture_pixels.h"

// Where each click of the pupil marking puts its mark: on the centre of the eye found around the
// click, or where it was clicked.

enum class MarkPlacement {
    // Where clicked, with no search: Shift held, snapping turned off, or no pixels to search.
    Hand,
    // On the centre of the pupil found around the click.
    Pupil,
    // On the centre of the iris found around the click, the pupil's own edge not being clear enough.
    Iris,
    // Where clicked, after a search that found no eye there.
    Kept,
};

struct PlacedMark {
    MarkPlacement placement = MarkPlacement::Hand;
    // The mark in image coordinates.
    double point[2] = {0.0, 0.0};
    // The radius of the circle found about the mark, in the picture's own pixels; 0 when none was.
    double radius = 0.0;
};

// The marks of one marking, in the order of the clicks.
struct PlacedMarks {
    PlacedMark marks[2];
    int count = 0;
};

// The circles found about placed's marks, in the order of the clicks, for the picture to outline.
std::array<FoundCircle, 2> FoundCircles(const PlacedMarks& placed);

// What the finder is told to expect of an iris.
struct IrisExpectation {
    double radius = 0.0;
    // The radius was measured on the other eye, not estimated from the picture's size.
    bool measured = false;
};

// Places the marks of one marking. The first eye found tells the search for the second what iris to
// expect: both irises of one face agree within a few per cent.
class PupilSnap {
public:
    PupilSnap() = default;
    // A snap whose first search already knows the iris: otherIrisRadius, in own pixels, measured on the
    // other eye of the face.
    explicit PupilSnap(double otherIrisRadius) : foundIrisRadius(otherIrisRadius) {}

    // A mark where clicked: click in image coordinates.
    static PlacedMark ByHand(const double click[2]);

    // Looks for an eye around click (image coordinates) in pixels, the picture's finest pixels held
    // (its own size, or a smaller decode of it: the answer is scaled to its own pixels), shown turned
    // by quarterTurns anticlockwise.
    PlacedMark Search(const double click[2], const PicturePixels& pixels, int quarterTurns);

    // What the next search expects of a picture of fullWidth x fullHeight own pixels.
    IrisExpectation NextIris(int fullWidth, int fullHeight) const;

private:
    // The iris found on the first eye, in own pixels; 0 until one was.
    double foundIrisRadius = 0.0;
};

// The rows the finder reads from pixels: the pixels themselves at three bytes a pixel, else a copy
// without the unused byte, made into copy.
BgrRows RowsToSearch(const PicturePixels& pixels, std::vector<std::uint8_t>& copy);

// The line of text that says what became of the marks: empty when each was placed by hand; with two
// marks that fared differently, a line for each.
std::string MarkNoticeText(const PlacedMarks& placed);
