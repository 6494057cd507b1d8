#pragma once

#include <functional>
#include <string>

#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"

// One eye under its brow on a patch of skin, as the finder's tables draw it: what the eye looks like and
// what the camera did to it.
enum class Catchlight { None, OnPupilRim, BesidePupil, InPupil };

struct EyeCase {
    std::string name;
    Colour iris = BrownIris;
    double irisRadius = 30.0;
    double upperCover = 0.15;
    double lowerCover = 0.1;
    Catchlight catchlight = Catchlight::OnPupilRim;
    // The pupil's centre from the iris's, in shares of the iris's radius.
    double pupilOffsetX = 0.04;
    double pupilOffsetY = -0.02;
    double pupilShare = 1.0 / 3.0;
    bool spectacles = false;
    int lashes = 0;
    Degradation camera = {0.8, 3.0, 1, 0};
    // What else the eye shows, drawn onto its look last.
    std::function<void(EyeLook&)> look;
};

// The case drawn upright, its pupil's centre at a position of no simple fraction that differs from case
// to case (seed), with its truth.
struct DrawnEye {
    EyePicture picture;
    Point pupil;
    Point iris;
};

DrawnEye DrawEye(const EyeCase& eyeCase, unsigned seed);

// The picture as marked on a turned view (a quarter clockwise, the face's horizontal then the picture's
// vertical) or of the other eye (mirrored), with the truth and a click moved along.
enum class View { Upright, Turned, OtherEye };
const char* ViewName(View view);
DrawnEye Viewed(const DrawnEye& eye, View view, Point& click);
// Where a point of the upright picture before lies in the view.
Point ViewedPoint(const EyePicture& before, View view, Point point);

// The search for a click with the estimate from the case's size.
EyeSearch SearchAt(Point click, double irisRadius, View view);
