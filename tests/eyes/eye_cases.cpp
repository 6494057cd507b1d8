/*
 * Draws a synthetic eye from a table case and keeps its true pupil and iris centres, so that a
 * finder's answer can be measured against them. DrawEye lays out the scene in multiples of the
 * iris radius and renders it. Viewed then carries the picture, both centres and the click into one
 * view together, and SearchAt turns the moved click into the finder's input with the matching
 * quarter turn.
 */
#include "eye_cases.h"

#include <cmath>

DrawnEye DrawEye(const EyeCase& eyeCase, unsigned seed) {
    const double r = eyeCase.irisRadius;
    FaceScene scene;
    // Room for a search from a click half a radius off the pupil's centre, with the brow in reach.
    scene.width = static_cast<int>(std::lround(6.4 * r)) + 40;
    scene.height = static_cast<int>(std::lround(5.4 * r)) + 40;
    // Fractions that no grid shares: the golden ratio's steps.
    const double fx = std::fmod(0.618034 * seed, 1.0), fy = std::fmod(0.381966 * seed + 0.27, 1.0);
    // With seed 1 and a radius of 30 the picture is 232 by 202, so the iris lies at about
    // (116.618, 110.652) and the default offsets put the pupil at (117.818, 110.052).
    const Point iris = {std::floor(scene.width / 2.0) + fx, std::floor(scene.height / 2.0 + 0.3 * r) + fy};
    const Point pupil = {iris.x + eyeCase.pupilOffsetX * r, iris.y + eyeCase.pupilOffsetY * r};
    EyeLook eye = EyeAt(pupil.x, pupil.y, r, iris.x - pupil.x, iris.y - pupil.y);
    eye.iris = eyeCase.iris;
    eye.pupilRadius = eyeCase.pupilShare * r;
    eye.upperCover = eyeCase.upperCover;
    eye.lowerCover = eyeCase.lowerCover;
    eye.lashes = eyeCase.lashes;
    const double pr = eye.pupilRadius;
    eye.catchlightRadius = 0.09 * r;
    switch (eyeCase.catchlight) {
    case Catchlight::None:
        eye.catchlightRadius = 0.0;
        break;
    case Catchlight::OnPupilRim:
        // 0.7 along both axes is 0.99 pupil radii from the centre, so the catchlight straddles the
        // rim.
        eye.catchlightX = pupil.x + 0.7 * pr;
        eye.catchlightY = pupil.y - 0.7 * pr;
        break;
    case Catchlight::BesidePupil:
        eye.catchlightX = pupil.x - pr - 1.3 * eye.catchlightRadius;
        eye.catchlightY = pupil.y - 0.3 * pr;
        break;
    case Catchlight::InPupil:
        eye.catchlightX = pupil.x + 0.3 * pr;
        eye.catchlightY = pupil.y + 0.2 * pr;
        break;
    }
    // Runs after the case's own fields are set, so it can override them, and before the eye is
    // copied into the scene.
    if (eyeCase.look)
        eyeCase.look(eye);
    scene.eyes.push_back(eye);
    scene.brows.push_back({iris.x, iris.y - 1.9 * r, 2.6 * r, 0.45 * r});
    if (eyeCase.spectacles)
        scene.rims.push_back({iris.x + 0.4 * r, iris.y + 0.15 * r, 3.0 * r, 1.75 * r, 0.22 * r});
    Degradation camera = eyeCase.camera;
    // Replaces whatever seed the case's camera holds.
    camera.seed = seed;
    return {Render(scene, camera), pupil, iris};
}

const char* ViewName(View view) {
    switch (view) {
    case View::Upright:
        return "upright";
    case View::Turned:
        return "turned";
    case View::OtherEye:
        return "other eye";
    }
    return "";
}

Point ViewedPoint(const EyePicture& before, View view, Point point) {
    switch (view) {
    case View::Upright:
        return point;
    case View::Turned:
        return TurnedClockwise(before, point);
    case View::OtherEye:
        return Mirrored(before, point);
    }
    return point;
}

// Overwrites click, which must come in upright coordinates: passing the same variable twice would
// move it twice.
DrawnEye Viewed(const DrawnEye& eye, View view, Point& click) {
    const EyePicture& before = eye.picture;
    click = ViewedPoint(before, view, click);
    const Point pupil = ViewedPoint(before, view, eye.pupil), iris = ViewedPoint(before, view, eye.iris);
    switch (view) {
    case View::Upright:
        return eye;
    case View::Turned:
        return {TurnedClockwise(before), pupil, iris};
    case View::OtherEye:
        return {Mirrored(before), pupil, iris};
    }
    return eye;
}

EyeSearch SearchAt(Point click, double irisRadius, View view) {
    EyeSearch search;
    search.x = click.x;
    search.y = click.y;
    search.irisRadius = irisRadius;
    // A picture turned a quarter clockwise is shown turned a quarter back.
    search.quarterTurns = view == View::Turned ? 1 : 0;
    return search;
}
