#include "eyes/circle_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

#include "eyes/eye_tuning.h"

namespace {

// The length of (dx, dy). Plain: std::hypot guards against overflow that pixel distances never reach,
// at a cost that shows in the consensus's hundreds of thousands of distances.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

// Solves the 3x3 system a x = b by elimination with partial pivoting; false when it is singular.
bool Solve3(double a[3][3], double b[3], double x[3]) {
    for (int column = 0; column < 3; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 3; ++row)
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column]))
                pivot = row;
        if (std::fabs(a[pivot][column]) < 1e-12)
            return false;
        std::swap(a[pivot], a[column]);
        std::swap(b[pivot], b[column]);
        for (int row = column + 1; row < 3; ++row) {
            const double scale = a[row][column] / a[column][column];
            for (int k = column; k < 3; ++k)
                a[row][k] -= scale * a[column][k];
            b[row] -= scale * b[column];
        }
    }
    for (int row = 2; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < 3; ++k)
            sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    return true;
}

bool CircleThrough(const EdgePoint& p, const EdgePoint& q, const EdgePoint& r, Circle& circle) {
    const double bx = q.x - p.x, by = q.y - p.y;
    const double cx = r.x - p.x, cy = r.y - p.y;
    const double d = 2.0 * (bx * cy - by * cx);
    // Nearly collinear points give a circle of any size: no candidate.
    if (std::fabs(d) < 1e-9 * (bx * bx + by * by + cx * cx + cy * cy))
        return false;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    circle = {p.x + ux, p.y + uy, Length(ux, uy)};
    return true;
}

bool WithinLimits(const Circle& circle, const CircleLimits& limits) {
    return circle.radius >= limits.radiusLow && circle.radius <= limits.radiusHigh &&
           Length(circle.x - limits.nearX, circle.y - limits.nearY) <= limits.maxCentreDistance;
}

double Residual(const EdgePoint& point, const Circle& circle) {
    return Length(point.x - circle.x, point.y - circle.y) - circle.radius;
}

// Tukey's biweight of each point's distance from the circle, on a scale from the median distance, into
// weights; distances and sorted are its working space, kept by the caller from one round to the next:
// under Wine threads allocating at once wait on one another.
void TukeyWeights(const std::vector<EdgePoint>& points, const Circle& circle, std::vector<double>& distances,
                  std::vector<double>& sorted, std::vector<double>& weights) {
    distances.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        distances[i] = std::fabs(Residual(points[i], circle));
    sorted = distances;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    // 1.4826 turns a median absolute deviation into the standard deviation of normal noise.
    const double scale = std::max(MinResidualScale, 1.4826 * sorted[sorted.size() / 2]);
    weights.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double u = distances[i] / (TukeyConstant * scale);
        weights[i] = u < 1.0 ? (1.0 - u * u) * (1.0 - u * u) : 0.0;
    }
}

// Weighted algebraic fit: x^2 + y^2 + D x + E y + F = 0 in least squares, about the points' centroid so
// that the sums stay well conditioned.
bool AlgebraicStep(const std::vector<EdgePoint>& points, const std::vector<double>& weights, Circle& circle) {
    double total = 0.0, meanX = 0.0, meanY = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        total += weights[i];
        meanX += weights[i] * points[i].x;
        meanY += weights[i] * points[i].y;
    }
    if (total <= 0.0)
        return false;
    meanX /= total;
    meanY /= total;
    double a[3][3] = {}, b[3] = {};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].x - meanX, y = points[i].y - meanY, w = weights[i];
        const double row[3] = {x, y, 1.0};
        const double z = -(x * x + y * y);
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k)
                a[j][k] += w * row[j] * row[k];
            b[j] += w * row[j] * z;
        }
    }
    double s[3];
    if (!Solve3(a, b, s))
        return false;
    const double cx = -s[0] / 2.0, cy = -s[1] / 2.0;
    const double squared = cx * cx + cy * cy - s[2];
    if (squared <= 0.0)
        return false;
    circle = {meanX + cx, meanY + cy, std::sqrt(squared)};
    return true;
}

// One Gauss-Newton step of the weighted geometric fit: distances from the circle in least squares.
bool GeometricStep(const std::vector<EdgePoint>& points, const std::vector<double>& weights, Circle& circle) {
    double a[3][3] = {}, b[3] = {};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double dx = points[i].x - circle.x, dy = points[i].y - circle.y;
        const double d = Length(dx, dy);
        if (d < 1e-9)
            continue;
        const double j[3] = {-dx / d, -dy / d, -1.0};
        const double e = d - circle.radius;
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k)
                a[r][k] += weights[i] * j[r] * j[k];
            b[r] -= weights[i] * j[r] * e;
        }
    }
    double step[3];
    if (!Solve3(a, b, step))
        return false;
    circle = {circle.x + step[0], circle.y + step[1], circle.radius + step[2]};
    return circle.radius > 0.0;
}

} // namespace

bool ConsensusCircle(const std::vector<EdgePoint>& points, const CircleLimits& limits, double tolerance, Circle& best) {
    if (points.size() < 3)
        return false;
    std::minstd_rand random(RansacSeed);
    const auto pick = [&] { return static_cast<std::size_t>(random() % points.size()); };
    const double cap = tolerance * tolerance;
    double bestCost = 0.0;
    bool found = false;
    for (int round = 0; round < RansacRounds; ++round) {
        const std::size_t i = pick(), j = pick(), k = pick();
        Circle candidate;
        if (i == j || j == k || i == k || !CircleThrough(points[i], points[j], points[k], candidate) ||
            !WithinLimits(candidate, limits))
            continue;
        double cost = 0.0;
        for (const EdgePoint& point : points) {
            const double residual = Residual(point, candidate);
            cost += std::min(cap, residual * residual);
        }
        if (!found || cost < bestCost) {
            best = candidate;
            bestCost = cost;
            found = true;
        }
    }
    return found;
}

Circle RefineCircle(const std::vector<EdgePoint>& points, const Circle& start) {
    constexpr int AlgebraicRounds = 3;
    Circle circle = start;
    std::vector<double> distances, sorted, weights;
    for (int round = 0; round < RefineRounds; ++round) {
        TukeyWeights(points, circle, distances, sorted, weights);
        Circle next = circle;
        const bool moved =
            round < AlgebraicRounds ? AlgebraicStep(points, weights, next) : GeometricStep(points, weights, next);
        if (!moved)
            break;
        circle = next;
    }
    return circle;
}

CircleSupport SupportOf(const std::vector<EdgePoint>& points, const Circle& circle, double tolerance) {
    CircleSupport support;
    double squares = 0.0;
    for (const EdgePoint& point : points) {
        const double residual = Residual(point, circle);
        if (std::fabs(residual) > tolerance)
            continue;
        ++support.points[point.side];
        squares += residual * residual;
    }
    if (support.Total() > 0)
        support.residual = std::sqrt(squares / support.Total());
    return support;
}
