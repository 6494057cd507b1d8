#pragma once

#include <cstddef>
#include <cstdint>

// Finds the centre of the pupil near a click on a face picture, or refuses. Pure: plain pixel rows and
// a point in, a circle or a refusal out; the same answer on every run.
//
// Positions are in the picture's own pixels (unturned, y downwards) and continuous: pixel x spans x to
// x + 1, so its centre is x + 0.5.

// The picture's rows as held: 24-bit blue, green, red, the top row first.
struct BgrRows {
    const std::uint8_t* bytes = nullptr;
    int width = 0;
    int height = 0;
    // Bytes from the start of one row to the start of the next.
    std::ptrdiff_t stride = 0;
};

// Where to look, and what an eye there is expected to look like.
struct EyeSearch {
    // The click.
    double x = 0.0;
    double y = 0.0;
    // The iris's expected radius in pixels.
    double irisRadius = 0.0;
    // True when irisRadius is the radius found on the other eye of the same face: the iris found here
    // must then agree with it closely. False when it is only the estimate from the picture's size, which
    // only orders the search: every size an iris can have in the picture is looked at.
    bool irisRadiusMeasured = false;
    // Where the face around the eye bounds its iris's radius (both above 0, in pixels): no scale is
    // looked at that could find neither such an iris nor the pupil of one. 0: every size a picture holds.
    double irisRadiusLow = 0.0;
    double irisRadiusHigh = 0.0;
    // How the picture is shown, in quarter turns anticlockwise: with an odd number the face's
    // horizontal, along which the eyelids leave the iris's sides free, is the picture's own vertical.
    int quarterTurns = 0;
};

enum class EyeCircle { Pupil, Iris };

enum class EyeRefusal {
    None,
    // The search area lies (partly) outside the picture.
    OutsidePicture,
    // Too few edge points on one side or the other.
    TooFewEdges,
    // The points found do not lie on one circle.
    PoorFit,
    // A circle was found, of a size no iris or pupil at this scale has.
    UnexpectedRadius,
    // The circle found lies too far from the click.
    FarFromClick,
    // The inside is brighter than the outside (a "red-eye" pupil, a reflection).
    WrongPolarity,
    // The iris does not agree with the other eye's.
    DisagreesWithOtherEye,
};

struct EyeFinding {
    // None: found; anything else: nothing is to be stored but the click.
    EyeRefusal refusal = EyeRefusal::None;
    // Which circle's centre is the answer: the pupil's where its edge was found with confidence,
    // otherwise the iris's.
    EyeCircle circle = EyeCircle::Pupil;
    // The answer: the centre and radius of that circle.
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    // The iris found, also when the answer is the pupil: the other eye's search takes its radius. A
    // pupil found alone, its iris's outline hidden, has the radius the search was told or none (0).
    double irisX = 0.0;
    double irisY = 0.0;
    double irisRadius = 0.0;
    // The figures behind the answer's circle: the edge points it rests on, and their root mean square
    // distance from it in pixels.
    int edgePoints = 0;
    double residual = 0.0;
};

// The iris radius in pixels to expect before any eye of the picture has been found, at a measuring
// camera's framing; the search looks at the others after it.
double EstimatedIrisRadius(int width, int height);

EyeFinding FindEye(const BgrRows& picture, const EyeSearch& search);
