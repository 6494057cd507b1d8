#pragma once

#include <string>
#include <vector>

#include "tests/support/eye_picture.h"

// Real face photographs annotated by hand, read in place from their folder (they are others' pictures,
// kept beside the project for testing): a table eyes.tsv of each picture's two eyes and the pictures it
// names.

struct AnnotatedEye {
    // The centre (the pupil's where its rim is crisp, otherwise the iris's) and the iris's radius.
    Point centre;
    double irisRadius = 0.0;
};

struct FacePhotograph {
    std::string name;
    EyePicture picture;
    // The eye on the picture's left first.
    AnnotatedEye eyes[2];
    // Whether the centres are the pupils' or the irises'.
    bool pupilCentres = false;
    // How far the annotator trusts the centres, in pixels.
    double confidence = 0.0;
};

// A JPEG file decoded at full size; false when it cannot be read or decoded.
bool ReadJpegPicture(const std::string& path, EyePicture& picture);

// Every picture of folder's eyes.tsv, decoded; false with the reason when the folder, its table or a
// picture cannot be read.
bool ReadFacePhotographs(const std::string& folder, std::vector<FacePhotograph>& faces, std::string& problem);

// The photograph cut to share of its width and height around the middle between its eyes (kept inside
// the picture), the annotations moved along: a camera that frames the face tighter.
FacePhotograph FramedTighter(const FacePhotograph& face, double share);

// The photograph padded to share times its width and height, the face in the middle: with its own edge
// repeated outwards, or with a plain colour (never mirrored, so that no second face appears).
FacePhotograph FramedWider(const FacePhotograph& face, double share, bool ownEdge);

// The photograph enlarged smoothly (bilinear) to the largest size that fits width x height and padded
// to it with a plain colour, the face in the middle, the annotations scaled and moved along: the same
// scene as a camera with many more pixels takes it.
FacePhotograph EnlargedAndPadded(const FacePhotograph& face, int width, int height);

// The distance of an answer for eye (0: the picture's left) from where it may lie: the annotated
// centre, or for a pupil where the annotation is the iris's centre, the nearest point that the pupil's
// normal decentring (towards the nose and upwards) reaches.
double AnswerError(const EyeFinding& found, const FacePhotograph& face, int eye);

// Clicks on an eye as a person gives them: on its centre and 0.3 iris radii off in eight directions.
std::vector<Point> ClicksAround(const AnnotatedEye& eye);
