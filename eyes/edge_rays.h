#pragma once

#include <vector>

#include "eyes/circle_fit.h"
#include "eyes/search_image.h"

// Edge points of a dark disc on a brighter ground, found along rays cast outwards from a point inside it.

struct Ray {
    double dx = 0.0;
    double dy = 0.0;
    // 0 towards one side of the face, 1 towards the other.
    int side = 0;
};

// Rays every stepDegrees within spreadDegrees of the face's horizontal, both ways; a spread of 90 casts
// them all round. faceTurned: the face's horizontal is the picture's vertical.
std::vector<Ray> RaysAround(double spreadDegrees, double stepDegrees, bool faceTurned);

enum class EdgeChannel { Luma, Red };

struct RaySearch {
    // Where the rays start, in working pixels.
    double x = 0.0;
    double y = 0.0;
    // How far along each ray an edge is looked for.
    double radiusLow = 0.0;
    double radiusHigh = 0.0;
    // No point farther than reach from (reachX, reachY) is looked at.
    double reachX = 0.0;
    double reachY = 0.0;
    double reach = 0.0;
    // The least rise in brightness, outwards, that counts as an edge, and the most that its outer side
    // may be bright.
    double minStep = 0.0;
    double maxOutside = 255.0;
    EdgeChannel channel = EdgeChannel::Luma;
};

// On each ray, the point where the brightness rises most steeply outwards, to a fraction of a pixel;
// none on a ray whose rise is too small or lies on clipped pixels.
std::vector<EdgePoint> FindEdges(const SearchImage& image, const RaySearch& search, const std::vector<Ray>& rays);
