#include "tests/support/face_portrait.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Bgr {
    std::uint8_t blue, green, red;
};

constexpr Bgr Background{0xd0, 0xb0, 0x8f};
constexpr Bgr Hair{0x20, 0x3a, 0x5a};
constexpr Bgr Nose{0x80, 0x98, 0xc8};
constexpr Bgr Lips{0x40, 0x40, 0xa0};

// (x, y) against the ellipse about (cx, cy) with radii rx, ry: below 1 inside, above 1 outside.
double EllipseMeasure(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    return dx * dx + dy * dy;
}

// Paints colour on every pixel of rows top to bottom (exclusive) whose centre inside() accepts.
template <typename Inside> void PaintWhere(EyePicture& picture, int top, int bottom, Bgr colour, Inside inside) {
    top = std::max(top, 0);
    bottom = std::min(bottom, picture.height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* row = picture.bytes.data() + y * picture.stride;
        for (int x = 0; x < picture.width; ++x) {
            if (!inside(x + 0.5, y + 0.5))
                continue;
            row[3 * x] = colour.blue;
            row[3 * x + 1] = colour.green;
            row[3 * x + 2] = colour.red;
        }
    }
}

} // namespace

void PaintFaceAround(EyePicture& picture, Point left, Point right, double irisRadius) {
    const double apart = std::hypot(right.x - left.x, right.y - left.y);
    const double cx = 0.5 * (left.x + right.x);
    const double eyeY = 0.5 * (left.y + right.y);
    const double headRx = 1.25 * apart;
    const double headRy = 1.7 * apart;
    const double headCy = eyeY + 0.3 * apart;
    PaintWhere(picture, 0, picture.height, Background,
               [&](double x, double y) { return EllipseMeasure(x, y, cx, headCy, headRx, headRy) > 1.0; });
    // The brows lie about two iris radii above the eyes: the hair ends well above them.
    const double hairBottom = eyeY - 3.6 * irisRadius;
    PaintWhere(picture, 0, static_cast<int>(hairBottom), Hair, [&](double x, double y) {
        return EllipseMeasure(x, y, cx, hairBottom, headRx + 0.1 * apart, 0.9 * apart) < 1.0;
    });
    const double noseY = eyeY + 0.5 * apart;
    PaintWhere(picture, static_cast<int>(noseY - 0.3 * apart), static_cast<int>(noseY + 0.3 * apart) + 1, Nose,
               [&](double x, double y) { return EllipseMeasure(x, y, cx, noseY, 0.12 * apart, 0.3 * apart) < 1.0; });
    // A smile: the lower half of a thick elliptic line.
    const double mouthY = eyeY + 0.9 * apart;
    const double mouthRx = 0.4 * apart;
    const double mouthRy = 0.15 * apart;
    const double half = 0.025 * apart;
    PaintWhere(picture, static_cast<int>(mouthY - half), static_cast<int>(mouthY + mouthRy + half) + 1, Lips,
               [&](double x, double y) {
                   return y >= mouthY - half &&
                          EllipseMeasure(x, y, cx, mouthY, mouthRx + half, mouthRy + half) < 1.0 &&
                          EllipseMeasure(x, y, cx, mouthY, mouthRx - half, mouthRy - half) > 1.0;
               });
}
