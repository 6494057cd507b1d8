#pragma once

#include "eyes/circle_fit.h"
#include "eyes/search_image.h"

// A first guess at the iris, to whole pixels: of the circles around the click, the one whose sides are
// darker just inside than just outside by the most. Lids, lashes and reflections pull it by a few
// pixels; the edges found from it do the rest.
struct CoarseSearch {
    // The click, in working pixels.
    double x = 0.0;
    double y = 0.0;
    // Circles of these radii whose centres lie within maxDistance of the click.
    double radiusLow = 0.0;
    double radiusHigh = 0.0;
    double maxDistance = 0.0;
    // The expected radius: it sets the steps of the grid.
    double expected = 0.0;
    bool faceTurned = false;
};

Circle FindCoarseIris(const SearchImage& image, const CoarseSearch& search);
