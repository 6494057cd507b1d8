#pragma once

#include <vector>

// Circles through edge points: a consensus of random triples first, so that points of a lid, a lash or
// a reflection do not pull the answer, then a robust least-squares refinement of the consensus.

struct EdgePoint {
    double x = 0.0;
    double y = 0.0;
    // Which half of the eye the ray that found it points into: 0 or 1 (left or right of the face).
    int side = 0;
};

struct Circle {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

// The circles a search accepts as candidates.
struct CircleLimits {
    double radiusLow = 0.0;
    double radiusHigh = 0.0;
    // The centre lies within maxCentreDistance of (nearX, nearY).
    double nearX = 0.0;
    double nearY = 0.0;
    double maxCentreDistance = 0.0;
};

// How well a circle rests on the points: the points within tolerance of it, by side, and their root mean
// square distance from it.
struct CircleSupport {
    int points[2] = {0, 0};
    double residual = 0.0;
    int Total() const { return points[0] + points[1]; }
};

// The candidate circle that the most points support within tolerance (each point's distance counted up
// to tolerance); false when no triple of points gives a candidate.
bool ConsensusCircle(const std::vector<EdgePoint>& points, const CircleLimits& limits, double tolerance, Circle& best);

// The circle refined from start by reweighted least squares that gives far points no weight: algebraic
// first, which cannot diverge, then geometric, which is unbiased.
Circle RefineCircle(const std::vector<EdgePoint>& points, const Circle& start);

CircleSupport SupportOf(const std::vector<EdgePoint>& points, const Circle& circle, double tolerance);
