#pragma once

#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"

// The camera-sized face on which the marking is tried through the window and timed: its pupils between
// pixels' centres, its irises a little smaller than the estimate from the picture's size that the first
// eye is searched with, blurred and noisy as a camera takes it.
constexpr int CameraFaceWidth = 6000;
constexpr int CameraFaceHeight = 4000;
inline const Point CameraFaceLeftPupil{2437.37, 1871.62};
inline const Point CameraFaceRightPupil{3541.81, 1884.29};

inline double CameraFaceIrisRadius() { return 0.93 * EstimatedIrisRadius(CameraFaceWidth, CameraFaceHeight); }

inline EyePicture RenderCameraFace() {
    return Render(FaceWithEyes(CameraFaceWidth, CameraFaceHeight, CameraFaceLeftPupil, CameraFaceRightPupil,
                               CameraFaceIrisRadius()),
                  {1.2, 2.0, 3, 0});
}
