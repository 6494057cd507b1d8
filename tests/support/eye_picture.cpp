#include "tests/support/eye_picture.h"

#include <algorithm>
#include <cmath>
#include <random>

const Colour SkinColour = {150.0, 172.0, 212.0};
const Colour ScleraColour = {214.0, 220.0, 226.0};
const Colour PupilColour = {14.0, 16.0, 20.0};
const Colour DarkBrownIris = {28.0, 38.0, 54.0};
const Colour BrownIris = {45.0, 75.0, 110.0};
const Colour GreenIris = {70.0, 120.0, 105.0};
const Colour LightBlueIris = {170.0, 140.0, 105.0};
const Colour GreyBlueIris = {165.0, 155.0, 140.0};
const Colour RedEyePupil = {60.0, 70.0, 215.0};

namespace {

constexpr double Pi = 3.14159265358979323846;

const Colour LashColour = {32.0, 34.0, 40.0};
const Colour BrowColour = {40.0, 50.0, 66.0};
const Colour RimColour = {28.0, 28.0, 34.0};
// A flash's reflection on the cornea is many times brighter than white: the sensor clips it, also where
// the lens spreads it.
const Colour CatchlightColour = {1000.0, 1000.0, 1000.0};

// The eye's opening reaches this many iris radii either side of the iris's centre; its lids are
// parabolas through the corners.
constexpr double OpeningHalfWidth = 2.6;
// The upper lid's margin with its lashes, and the reach of its shadow, in iris radii; single lashes
// hanging over the eye, as long and as thick, slanting outwards.
constexpr double LashBand = 0.08;
constexpr double LashLength = 0.3;
constexpr double LashThickness = 0.03;
constexpr double LashSlant = 0.4;
constexpr double ShadowReach = 0.25;
// The iris darkens towards its outer rim over this outer share of its radius.
constexpr double RimShare = 0.22;
constexpr double RimDarkening = 0.35;
constexpr double TextureDepth = 0.14;
// The collarette's width in iris radii and how much darker it is.
constexpr double CollaretteWidth = 0.08;
constexpr double CollaretteDarkening = 0.45;

Colour Scaled(const Colour& colour, double factor) {
    return {colour.blue * factor, colour.green * factor, colour.red * factor};
}

double Square(double value) { return value * value; }

Colour IrisAt(const EyeLook& eye, double x, double y) {
    if (std::hypot(x - eye.pupilX, y - eye.pupilY) < eye.pupilRadius)
        return eye.pupil;
    const double dx = x - eye.irisX, dy = y - eye.irisY;
    const double share = std::hypot(dx, dy) / eye.irisRadius;
    const double angle = std::atan2(dy, dx);
    // Radial fibres of several widths: they change along the circle, hardly across it.
    const double fibres =
        0.6 * std::sin(37.0 * angle + 2.0 * std::sin(5.0 * angle)) + 0.4 * std::sin(71.0 * angle + 3.0 * share);
    const double rim = Square(std::clamp((share - (1.0 - RimShare)) / RimShare, 0.0, 1.0));
    const double collarette =
        eye.collarette > 0.0 && std::fabs(share - eye.collarette) < 0.5 * CollaretteWidth ? CollaretteDarkening : 0.0;
    return Scaled(eye.iris, (1.0 + TextureDepth * fibres) * (1.0 - RimDarkening * rim) * (1.0 - collarette));
}

// The eye over whatever lies beneath it: the opening between the lids holds the sclera and the iris,
// the upper lid's margin is lined with lashes and shades the eye just below it.
// The light a reflection adds at (x, y): full across its band, nothing beyond it.
double ReflectionAt(const Reflection& reflection, double x, double y) {
    const double dx = reflection.toX - reflection.fromX, dy = reflection.toY - reflection.fromY;
    const double length = std::hypot(dx, dy);
    const double along = ((x - reflection.fromX) * dx + (y - reflection.fromY) * dy) / length;
    if (along < 0.0 || along > length)
        return 0.0;
    const double across = std::fabs((x - reflection.fromX) * dy - (y - reflection.fromY) * dx) / length;
    return across < 0.5 * reflection.width ? reflection.light : 0.0;
}

Colour Lighter(const Colour& colour, double light) {
    return {colour.blue + light, colour.green + light, colour.red + light};
}

Colour EyeAt(const EyeLook& eye, double x, double y, const Colour& beneath) {
    const double radius = eye.irisRadius;
    // The lids' shape in the turned face's own axes about the iris's centre.
    const double turnedX = eye.irisX + (x - eye.irisX) * std::cos(eye.tilt) + (y - eye.irisY) * std::sin(eye.tilt);
    const double turnedY = eye.irisY - (x - eye.irisX) * std::sin(eye.tilt) + (y - eye.irisY) * std::cos(eye.tilt);
    const double width =
        (turnedX < eye.irisX && eye.leftCorner > 0.0 ? eye.leftCorner : OpeningHalfWidth) * radius;
    const double across = (turnedX - eye.irisX) / width;
    if (std::fabs(across) >= 1.0)
        return beneath;
    const double bow = 1.0 - across * across;
    const double upper = eye.irisY - radius * (1.0 - 2.0 * eye.upperCover) * bow;
    const double lower = eye.irisY + radius * (1.0 - 2.0 * eye.lowerCover) * bow;
    if (upper >= lower) {
        // Closed: the lids meet along one line of lashes.
        const double meet = 0.5 * (upper + lower);
        return std::fabs(turnedY - meet) < 0.5 * LashBand * radius * bow ? LashColour : beneath;
    }
    if (turnedY < upper)
        return turnedY > upper - LashBand * radius * bow ? LashColour : beneath;
    if (turnedY > lower)
        return beneath;
    if (eye.lashes > 0 && turnedY < upper + LashLength * radius) {
        for (int i = 0; i < eye.lashes; ++i) {
            const double share = -0.9 + 1.8 * (i + 0.5) / eye.lashes;
            const double rootX = eye.irisX + share * width;
            const double rootY = eye.irisY - radius * (1.0 - 2.0 * eye.upperCover) * (1.0 - share * share);
            const double along = turnedY - rootY;
            if (along >= 0.0 && along < LashLength * radius &&
                std::fabs(turnedX - rootX - LashSlant * share * along) < 0.5 * LashThickness * radius)
                return LashColour;
        }
    }
    if (eye.catchlightRadius > 0.0 && std::hypot(x - eye.catchlightX, y - eye.catchlightY) < eye.catchlightRadius)
        return CatchlightColour;
    for (const Disc& glint : eye.glints)
        if (std::hypot(x - glint.x, y - glint.y) < glint.radius)
            return CatchlightColour;
    const double fromCentre = std::hypot(x - eye.irisX, y - eye.irisY);
    const Colour sclera = Scaled(ScleraColour, 1.0 - 0.2 * across * across);
    Colour colour = fromCentre < radius ? IrisAt(eye, x, y) : sclera;
    for (const Disc& freckle : eye.freckles)
        if (std::hypot(x - freckle.x, y - freckle.y) < freckle.radius)
            colour = PupilColour;
    if (eye.limbusSoftness > 0.0) {
        const double soft = eye.limbusSoftness * radius;
        const double t = std::clamp((fromCentre - (radius - 0.5 * soft)) / soft, 0.0, 1.0);
        const Colour iris = IrisAt(eye, x, y);
        colour = {iris.blue + t * (sclera.blue - iris.blue), iris.green + t * (sclera.green - iris.green),
                  iris.red + t * (sclera.red - iris.red)};
    }
    colour = Scaled(colour, 1.0 - eye.lidShadow * std::exp(-(turnedY - upper) / (ShadowReach * radius)));
    // The cornea reflects over the iris and a little beyond.
    if (fromCentre < 1.1 * radius)
        for (const Reflection& reflection : eye.reflections)
            colour = Lighter(colour, ReflectionAt(reflection, x, y));
    return colour;
}

Colour BrowAt(const Eyebrow& brow, double x, double y, const Colour& beneath) {
    const double across = (x - brow.x) / brow.halfWidth;
    if (std::fabs(across) >= 1.0)
        return beneath;
    const double arch = brow.y - 0.15 * brow.halfWidth * (1.0 - across * across);
    const double half = 0.5 * brow.thickness * (1.0 - 0.5 * across * across);
    if (std::fabs(y - arch) >= half)
        return beneath;
    // Hairs slanting outwards.
    return Scaled(BrowColour, 1.0 + 0.3 * std::sin(12.0 * Pi * (x + 0.5 * y) / brow.thickness));
}

Colour RimAt(const SpectacleRim& rim, double x, double y, const Colour& beneath) {
    const double dx = x - rim.x, dy = y - rim.y;
    const double scaled = std::hypot(dx / rim.halfWidth, dy / rim.halfHeight);
    if (scaled <= 0.0)
        return beneath;
    // The distance from the ellipse along the line from its centre.
    const double distance = (scaled - 1.0) * std::hypot(dx, dy) / scaled;
    return std::fabs(distance) < 0.5 * rim.thickness ? RimColour : beneath;
}

Colour SceneAt(const FaceScene& scene, double x, double y) {
    Colour colour = SkinColour;
    for (const Eyebrow& brow : scene.brows)
        colour = BrowAt(brow, x, y, colour);
    for (const EyeLook& eye : scene.eyes)
        colour = EyeAt(eye, x, y, colour);
    for (const SpectacleRim& rim : scene.rims)
        colour = RimAt(rim, x, y, colour);
    return colour;
}

struct Box {
    double left, top, right, bottom;
    bool Holds(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

std::vector<Box> DrawnBoxes(const FaceScene& scene) {
    std::vector<Box> boxes;
    for (const EyeLook& eye : scene.eyes) {
        const double r = eye.irisRadius;
        boxes.push_back({eye.irisX - OpeningHalfWidth * r - 1, eye.irisY - 1.3 * r - 1,
                         eye.irisX + OpeningHalfWidth * r + 1, eye.irisY + 1.3 * r + 1});
    }
    for (const Eyebrow& brow : scene.brows)
        boxes.push_back({brow.x - brow.halfWidth - 1, brow.y - 0.15 * brow.halfWidth - brow.thickness - 1,
                         brow.x + brow.halfWidth + 1, brow.y + brow.thickness + 1});
    for (const SpectacleRim& rim : scene.rims)
        boxes.push_back({rim.x - rim.halfWidth - rim.thickness - 1, rim.y - rim.halfHeight - rim.thickness - 1,
                         rim.x + rim.halfWidth + rim.thickness + 1, rim.y + rim.halfHeight + rim.thickness + 1});
    return boxes;
}

// Boxes that overlap become one, so that the lens spreads light across them as across one picture.
std::vector<Box> MergedBoxes(std::vector<Box> boxes) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                Box& a = boxes[i];
                const Box& b = boxes[j];
                if (a.left > b.right || b.left > a.right || a.top > b.bottom || b.top > a.bottom)
                    continue;
                a = {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    return boxes;
}

// The light of a part of the picture, three channels a pixel, before the sensor.
struct Region {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::vector<double> light;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    const double* At(int x, int y) const {
        return &light[(static_cast<std::size_t>(y - top) * (right - left) + (x - left)) * 3];
    }
    void Sample(const FaceScene& scene, int samples) {
        light.assign(static_cast<std::size_t>(right - left) * (bottom - top) * 3, 0.0);
        const double share = 1.0 / (samples * samples);
        double* pixel = light.data();
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x, pixel += 3) {
                for (int j = 0; j < samples; ++j) {
                    for (int i = 0; i < samples; ++i) {
                        const Colour c = SceneAt(scene, x + (i + 0.5) / samples, y + (j + 0.5) / samples);
                        pixel[0] += share * c.blue;
                        pixel[1] += share * c.green;
                        pixel[2] += share * c.red;
                    }
                }
            }
        }
    }
};

std::uint8_t Level(double value) { return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

EyePicture Blank(int width, int height) {
    EyePicture picture;
    picture.width = width;
    picture.height = height;
    picture.stride = static_cast<std::ptrdiff_t>(width) * 3;
    picture.bytes.resize(static_cast<std::size_t>(picture.stride) * height);
    return picture;
}

const std::uint8_t* PixelOf(const EyePicture& picture, int x, int y) {
    return picture.bytes.data() + y * picture.stride + x * 3;
}

// Each pixel of a new width x height picture taken from the pixel source(x, y) of picture.
template <typename Source> EyePicture Remapped(const EyePicture& picture, int width, int height, Source source) {
    EyePicture result = Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int fromX = 0, fromY = 0;
            source(x, y, fromX, fromY);
            std::copy_n(PixelOf(picture, fromX, fromY), 3,
                        &result.bytes[static_cast<std::size_t>(y * result.stride + x * 3)]);
        }
    }
    return result;
}

// A separable Gaussian blur of one channel of interleaved levels.
void Blur(std::vector<double>& levels, int width, int height, double sigma) {
    const int radius = static_cast<int>(std::ceil(3.0 * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * radius + 1));
    double total = 0.0;
    for (int i = -radius; i <= radius; ++i)
        total += kernel[static_cast<std::size_t>(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    for (double& weight : kernel)
        weight /= total;
    std::vector<double> pass(levels.size());
    const auto at = [&](int x, int y, int channel) { return (static_cast<std::size_t>(y) * width + x) * 3 + channel; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int i = -radius; i <= radius; ++i)
                    sum += kernel[static_cast<std::size_t>(i + radius)] *
                           levels[at(std::clamp(x + i, 0, width - 1), y, c)];
                pass[at(x, y, c)] = sum;
            }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int i = -radius; i <= radius; ++i)
                    sum +=
                        kernel[static_cast<std::size_t>(i + radius)] * pass[at(x, std::clamp(y + i, 0, height - 1), c)];
                levels[at(x, y, c)] = sum;
            }
}

} // namespace

EyeLook EyeAt(double pupilX, double pupilY, double irisRadius, double irisOffsetX, double irisOffsetY) {
    EyeLook eye;
    eye.pupilX = pupilX;
    eye.pupilY = pupilY;
    eye.pupilRadius = irisRadius / 3.0;
    eye.irisX = pupilX + irisOffsetX;
    eye.irisY = pupilY + irisOffsetY;
    eye.irisRadius = irisRadius;
    return eye;
}

FaceScene FaceWithEyes(int width, int height, Point left, Point right, double irisRadius) {
    FaceScene scene;
    scene.width = width;
    scene.height = height;
    // The pupils sit a little towards the nose, as they do; the flash's reflection on each pupil's rim.
    const double decentring = 0.05 * irisRadius;
    for (const Point& pupil : {left, right}) {
        const double towardsNose = pupil.x < 0.5 * (left.x + right.x) ? decentring : -decentring;
        EyeLook eye = EyeAt(pupil.x, pupil.y, irisRadius, -towardsNose, 0.5 * decentring);
        eye.catchlightX = pupil.x + 0.25 * irisRadius;
        eye.catchlightY = pupil.y - 0.2 * irisRadius;
        eye.catchlightRadius = 0.08 * irisRadius;
        scene.eyes.push_back(eye);
        scene.brows.push_back({eye.irisX, eye.irisY - 1.9 * irisRadius, 2.6 * irisRadius, 0.45 * irisRadius});
    }
    return scene;
}

EyePicture Render(const FaceScene& scene, const Degradation& camera, int samples) {
    EyePicture picture = Blank(scene.width, scene.height);
    // The light of each drawn region, spread by the lens; outside them the skin is even and stays so.
    const int spread = camera.blur > 0.0 ? static_cast<int>(std::ceil(3.0 * camera.blur)) + 1 : 0;
    std::vector<Region> regions;
    for (const Box& box : MergedBoxes(DrawnBoxes(scene))) {
        Region region;
        region.left = std::max(0, static_cast<int>(std::floor(box.left)) - spread);
        region.top = std::max(0, static_cast<int>(std::floor(box.top)) - spread);
        region.right = std::min(scene.width, static_cast<int>(std::ceil(box.right)) + spread);
        region.bottom = std::min(scene.height, static_cast<int>(std::ceil(box.bottom)) + spread);
        if (region.left >= region.right || region.top >= region.bottom)
            continue;
        region.Sample(scene, samples);
        if (camera.blur > 0.0)
            Blur(region.light, region.right - region.left, region.bottom - region.top, camera.blur);
        regions.push_back(std::move(region));
    }
    // The sensor: noise on the light, then clipping to levels.
    std::minstd_rand random(camera.seed);
    // Box and Muller's normal deviates from a generator whose sequence the standard fixes.
    const auto normal = [&] {
        const auto uniform = [&] { return (random() + 0.5) / (static_cast<double>(std::minstd_rand::max()) + 1.0); };
        return std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * Pi * uniform());
    };
    for (int y = 0; y < scene.height; ++y) {
        std::uint8_t* pixel = picture.bytes.data() + y * picture.stride;
        for (int x = 0; x < scene.width; ++x, pixel += 3) {
            const double* light = nullptr;
            for (const Region& region : regions)
                if (region.Holds(x, y))
                    light = region.At(x, y);
            const double skin[3] = {SkinColour.blue, SkinColour.green, SkinColour.red};
            for (int c = 0; c < 3; ++c)
                pixel[c] = Level((light ? light[c] : skin[c]) + (camera.noise > 0.0 ? camera.noise * normal() : 0.0));
        }
    }
    if (camera.jpegQuality > 0 && !DecodeJpegPicture(EncodeJpeg(picture, camera.jpegQuality), picture))
        return EyePicture{};
    return picture;
}

EyePicture TurnedClockwise(const EyePicture& picture) {
    const int height = picture.height;
    return Remapped(picture, picture.height, picture.width, [&](int x, int y, int& fromX, int& fromY) {
        fromX = y;
        fromY = height - 1 - x;
    });
}

Point TurnedClockwise(const EyePicture& before, Point point) { return {before.height - point.y, point.x}; }

EyePicture Mirrored(const EyePicture& picture) {
    const int width = picture.width;
    return Remapped(picture, picture.width, picture.height, [&](int x, int y, int& fromX, int& fromY) {
        fromX = width - 1 - x;
        fromY = y;
    });
}

Point Mirrored(const EyePicture& before, Point point) { return {before.width - point.x, point.y}; }

EyePicture Doubled(const EyePicture& picture) {
    return Remapped(picture, picture.width * 2, picture.height * 2, [](int x, int y, int& fromX, int& fromY) {
        fromX = x / 2;
        fromY = y / 2;
    });
}

EyePicture Cut(const EyePicture& picture, int left, int top, int width, int height) {
    return Remapped(picture, width, height, [&](int x, int y, int& fromX, int& fromY) {
        fromX = x + left;
        fromY = y + top;
    });
}
