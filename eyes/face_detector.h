#pragma once

#include <vector>

#include "eyes/grey_copy.h"

// Upright faces seen from the front, found by a vetted detector (a histogram-of-gradients sliding
// window with its trained model compiled in): where to look for the eyes, never where they are.
struct FaceBox {
    // In the copy's pixels.
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    // The detector's margin above its threshold: the larger, the surer.
    double score = 0.0;
};

// The faces standing upright in copy, the surest first.
std::vector<FaceBox> FindUprightFaces(const GreyCopy& copy);

// Reads the detector's trained model, if it was not read yet in this process.
void PrepareFaceDetector();
