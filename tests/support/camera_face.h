#pragma once

#include <cmath>

#include "eyes/eye_finder.h"
#include "tests/support/eye_picture.h"
#include "tests/support/face_portrait.h"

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

// The same pupils in a whole face, as a camera frames a person for the marking: irises of an adult's
// size for the distance between them (11.7 mm across against about 63 mm), and head, hair, nose and
// mouth around them, so that a face detector finds the face and "瞳孔指定" proposes both pupils.
inline double CameraPortraitIrisRadius() {
    return std::hypot(CameraFaceRightPupil.x - CameraFaceLeftPupil.x, CameraFaceRightPupil.y - CameraFaceLeftPupil.y) *
           5.85 / 63.0;
}

inline EyePicture RenderCameraPortrait() {
    EyePicture picture = Render(FaceWithEyes(CameraFaceWidth, CameraFaceHeight, CameraFaceLeftPupil,
                                             CameraFaceRightPupil, CameraPortraitIrisRadius()),
                                {1.2, 2.0, 3, 0});
    PaintFaceAround(picture, CameraFaceLeftPupil, CameraFaceRightPupil, CameraPortraitIrisRadius());
    return picture;
}
