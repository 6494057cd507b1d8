#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eyes/eye_finder.h"

// Face pictures with eyes whose centres are known exactly, for the eye finder's tests and benchmark and
// for the marking's window tests. Each pixel is the mean of a grid of samples of the drawing, so that
// every outline lies where it is drawn to a small fraction of a pixel; blur, sensor noise and a JPEG
// round trip come after, as a camera adds them.
//
// Positions are in picture pixels, continuous as the finder's are: pixel x spans x to x + 1.

struct Colour {
    double blue = 0.0;
    double green = 0.0;
    double red = 0.0;
};

// Colours of real faces in daylight or flash: skin, the white of the eye, and irises from dark brown, in
// which the pupil is only slightly darker, to light blue.
extern const Colour SkinColour;
extern const Colour ScleraColour;
extern const Colour PupilColour;
extern const Colour DarkBrownIris;
extern const Colour BrownIris;
extern const Colour GreenIris;
extern const Colour LightBlueIris;
extern const Colour GreyBlueIris;
// A "red-eye": the flash lit the retina through the pupil.
extern const Colour RedEyePupil;

// A small round spot on the eye: a reflection of a light, or a dark freckle of the iris.
struct Disc {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

// A broad reflection over the cornea (a window, a softbox, a streak of light): a band from one point to
// another, so many pixels wide, that adds light without clipping it.
struct Reflection {
    double fromX = 0.0;
    double fromY = 0.0;
    double toX = 0.0;
    double toY = 0.0;
    double width = 0.0;
    double light = 0.0;
};

struct EyeLook {
    // The iris's centre and radius.
    double irisX = 0.0;
    double irisY = 0.0;
    double irisRadius = 0.0;
    // The pupil's centre and radius: the answer the finder is after.
    double pupilX = 0.0;
    double pupilY = 0.0;
    double pupilRadius = 0.0;
    Colour iris = BrownIris;
    Colour pupil = PupilColour;
    // Shares of the iris's diameter covered by the upper and the lower lid (0 to 0.5); the eye is closed
    // when they meet.
    double upperCover = 0.15;
    double lowerCover = 0.1;
    // How much darker the upper lid's shadow makes the eye just below it (0: none).
    double lidShadow = 0.3;
    // Lashes hanging from the upper lid over the eye, spread evenly across it (0: none).
    int lashes = 0;
    // The flash's reflection: its centre and radius (0: none).
    double catchlightX = 0.0;
    double catchlightY = 0.0;
    double catchlightRadius = 0.0;
    // More reflections: a ring flash's row of them; broad ones over the cornea.
    std::vector<Disc> glints;
    // Freckles of the iris, as dark as the pupil.
    std::vector<Disc> freckles;
    std::vector<Reflection> reflections;
    // The collarette: a ring of the iris darker than the rest, at this share of its radius (0: none).
    double collarette = 0.0;
    // The iris fades into the white of the eye over this share of its radius (0: an edge as sharp as
    // drawn), as an eye slightly out of the focus plane shows it.
    double limbusSoftness = 0.0;
    // The lids turned with the face by this angle in radians (clockwise in the picture), and the
    // opening's corner on the picture's left this many iris radii from the iris's centre (0: as usual).
    double tilt = 0.0;
    double leftCorner = 0.0;
};

// A spectacle frame's rim around an eye: an ellipse of the given half axes drawn thickness wide.
struct SpectacleRim {
    double x = 0.0;
    double y = 0.0;
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double thickness = 0.0;
};

// An eyebrow: a dark band, thickness high, arched, centred on (x, y).
struct Eyebrow {
    double x = 0.0;
    double y = 0.0;
    double halfWidth = 0.0;
    double thickness = 0.0;
};

struct FaceScene {
    int width = 0;
    int height = 0;
    std::vector<EyeLook> eyes;
    std::vector<SpectacleRim> rims;
    std::vector<Eyebrow> brows;
};

// Twenty-four-bit pixels, blue, green, red, top row first, as the finder takes them.
struct EyePicture {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    std::vector<std::uint8_t> bytes;
    BgrRows Rows() const { return {bytes.data(), width, height, stride}; }
};

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// An eye looking straight ahead: the pupil at (pupilX, pupilY), the iris's centre offset from it by
// (irisOffsetX, irisOffsetY), the pupil's radius a third of the iris's.
EyeLook EyeAt(double pupilX, double pupilY, double irisRadius, double irisOffsetX = 0.0, double irisOffsetY = 0.0);

// A face of width x height: two eyes, their pupils at left and right, the iris's radius given, each
// under its eyebrow, on skin.
FaceScene FaceWithEyes(int width, int height, Point left, Point right, double irisRadius);

// What a camera does to the light of a scene, in this order; all zero leaves it as drawn.
struct Degradation {
    // The lens's blur: a Gaussian of this standard deviation in pixels.
    double blur = 0.0;
    // Sensor noise: a Gaussian of this standard deviation in levels, the same seed the same noise.
    double noise = 0.0;
    unsigned seed = 1;
    // A JPEG round trip at this quality (1 to 100; 0: none).
    int jpegQuality = 0;
};

// The scene drawn with samples x samples samples per pixel and photographed: blurred, with noise, clipped
// to levels and JPEG-compressed as camera says. Only the parts near an eye, a rim or a brow are sampled
// and blurred; the rest is even skin (with noise). Empty when the JPEG library refuses.
EyePicture Render(const FaceScene& scene, const Degradation& camera = {}, int samples = 4);

// The picture's JPEG file (4:2:0, as cameras write), and a JPEG file decoded at full size; empty and
// false when the library refuses.
std::vector<std::uint8_t> EncodeJpeg(const EyePicture& picture, int quality);
bool DecodeJpegPicture(const std::vector<std::uint8_t>& file, EyePicture& picture);

// The picture turned a quarter clockwise, mirrored left to right, twice the size (each pixel four), or
// cut to width x height from (left, top); and where a point of it goes.
EyePicture TurnedClockwise(const EyePicture& picture);
Point TurnedClockwise(const EyePicture& before, Point point);
EyePicture Mirrored(const EyePicture& picture);
Point Mirrored(const EyePicture& before, Point point);
EyePicture Doubled(const EyePicture& picture);
EyePicture Cut(const EyePicture& picture, int left, int top, int width, int height);
