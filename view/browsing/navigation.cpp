/*
 * Works out the index each move leads to; SnapToNearestSelected alone stores the result in the
 * catalogue. Single steps take their starting index as an argument, so that the wheel can chain
 * them from places that are not current yet.
 */
#include "view/browsing/navigation.h"

namespace {

bool IsSelected(const ImageCatalogue& catalogue, int index) {
    return catalogue.entries[static_cast<size_t>(index)].selected != 0;
}

int StepForward(const ImageCatalogue& catalogue, int from, bool selectedOnly) {
    if (catalogue.count == 0)
        return 0;
    if (!selectedOnly)
        return from + 1 < catalogue.count ? from + 1 : catalogue.count - 1;
    for (int i = from + 1; i < catalogue.count; ++i) {
        if (IsSelected(catalogue, i))
            return i;
    }
    // No selected picture follows: the start is returned even when it is not selected itself.
    return from;
}

int StepBack(const ImageCatalogue& catalogue, int from, bool selectedOnly) {
    if (catalogue.count == 0)
        return 0;
    if (!selectedOnly)
        return from > 0 ? from - 1 : 0;
    for (int i = from - 1; i >= 0; --i) {
        if (IsSelected(catalogue, i))
            return i;
    }
    return from;
}

} // namespace

int NextPicture(const ImageCatalogue& catalogue, bool selectedOnly) {
    return StepForward(catalogue, catalogue.current, selectedOnly);
}

int PreviousPicture(const ImageCatalogue& catalogue, bool selectedOnly) {
    return StepBack(catalogue, catalogue.current, selectedOnly);
}

int FirstPicture(const ImageCatalogue& catalogue, bool selectedOnly) {
    return selectedOnly ? NearestSelected(catalogue, 0) : 0;
}

// The empty catalogue is handled first, as count - 1 would give -1. With selectedOnly and nothing
// selected, this leads to the last picture, not to the current one.
int LastPicture(const ImageCatalogue& catalogue, bool selectedOnly) {
    if (catalogue.count == 0)
        return 0;
    return selectedOnly ? NearestSelected(catalogue, catalogue.count - 1) : catalogue.count - 1;
}

int WheelPicture(const ImageCatalogue& catalogue, bool selectedOnly, int wheelDelta, bool controlDown) {
    const int steps = controlDown ? 10 : 1;
    int index = catalogue.current;
    // A step that cannot go on returns its own start, so the remaining ones change nothing: ten
    // steps forward from 95 among 100 pictures stop at 99.
    for (int step = 0; step < steps; ++step)
        index = wheelDelta > 0 ? StepForward(catalogue, index, selectedOnly) : StepBack(catalogue, index, selectedOnly);
    return index;
}

int NearestSelected(const ImageCatalogue& catalogue, int from) {
    int forward = from;
    while (forward < catalogue.count && !IsSelected(catalogue, forward))
        ++forward;
    // Starts one before from, which the forward search has already looked at.
    int back = from - 1;
    while (back >= 0 && !IsSelected(catalogue, back))
        --back;
    const bool haveForward = forward < catalogue.count;
    const bool haveBack = back >= 0;
    // From 5 with 3 and 7 selected both distances are 2, and 7 is taken.
    if (haveForward && haveBack)
        return forward - from <= from - back ? forward : back;
    if (haveForward)
        return forward;
    if (haveBack)
        return back;
    return from;
}

void SnapToNearestSelected(ImageCatalogue& catalogue) {
    catalogue.current = NearestSelected(catalogue, catalogue.current);
}
