#pragma once

#include <vector>

#include "eyes/grey_copy.h"

// Where in an upright grey copy an eye may be: discs darker than what lies beside them on both sides
// along the face's horizontal, as an iris is between the whites of the eye. Only a first guess: the eye
// finder measures each.
struct IrisCandidate {
    // In the copy's pixels.
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    // How much brighter the two sides are than the disc on average, in levels.
    double whiteStep = 0.0;
};

// How much brighter, in levels, the darker of the two sides of a disc at (x, y) of this radius is than
// the disc's own sides, where the lids leave it free, along a horizontal rolled by angle (radians,
// towards the copy's y); a large negative value where the sides leave the copy.
double WhiteStep(const GreyCopy& copy, double x, double y, double radius, double angle);

struct CandidateArea {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // Radii tried, a few per cent apart.
    double radiusLow = 0.0;
    double radiusHigh = 0.0;
};

// The candidates whose centres lie in area, each a radius away from the others, the brightest sides first,
// at most count of them.
std::vector<IrisCandidate> FindIrisCandidates(const GreyCopy& copy, const CandidateArea& area, int count);
