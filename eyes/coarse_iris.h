#pragma once

#include <vector>

#include "eyes/circle_fit.h"
#include "eyes/search_image.h"

// First guesses at the iris, to whole pixels: of the circles around the click, those whose sides are
// darker just inside than just outside by the most, one for each distinct place. Lids, lashes and
// reflections pull them by a few pixels, and a circle from the iris's one side to the pupil's other may
// come out ahead of the iris; the edges found from each decide.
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
    // How many distinct circles to give.
    int candidates = 1;
};

std::vector<Circle> FindCoarseIrises(const SearchImage& image, const CoarseSearch& search);
