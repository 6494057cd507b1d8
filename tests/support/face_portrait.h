#pragma once

#include "tests/support/eye_picture.h"

// The rest of a face painted around rendered eyes, so that a face detector finds a face there as in a
// camera's portrait: the head's outline on a plain background, the hair over the forehead, the nose and
// the mouth, all scaled from the distance between the pupils left and right. irisRadius keeps the hair
// above the brows the renderer draws. The eyes and brows are left as rendered.
void PaintFaceAround(EyePicture& picture, Point left, Point right, double irisRadius);
