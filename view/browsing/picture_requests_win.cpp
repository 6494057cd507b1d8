/*
 * Turns catalogue entries into requests for the picture reader; the neighbours come from the same
 * steps the user's moves take, so what is asked for is what a move would show.
 */
#include "view/browsing/picture_requests.h"

#include "catalogue/upright_turn.h"
#include "platform/file_system.h"
#include "view/browsing/navigation.h"

bool RequestForPicture(const ImageCatalogue& catalogue, int index, const Rect& box, PictureRequest& request) {
    if (index < 0 || index >= catalogue.count)
        return false;
    const ImageEntry& entry = catalogue.entries[static_cast<size_t>(index)];
    request.path = entry.path;
    request.boxWidth = box.right - box.left;
    request.boxHeight = box.bottom - box.top;
    request.rotation = entry.rotation;
    // The request may be partly filled when this returns false, so callers must go by the result.
    return !entry.path.empty() && platform::ReadFileStamp(entry.path, request.fileSize, request.writeTime);
}

std::vector<PictureRequest> NeighbourRequests(ImageCatalogue& catalogue, bool selectedOnly, const Rect& box) {
    std::vector<PictureRequest> requests;
    const int next = NextPicture(catalogue, selectedOnly);
    const int previous = PreviousPicture(catalogue, selectedOnly);
    for (int index : {next, previous}) {
        // A step that cannot move returns the current index. Otherwise the two lie on opposite
        // sides of it and cannot be equal.
        if (index == catalogue.current)
            continue;
        // Must come before the request, which copies the entry's rotation.
        ApplyUprightTurn(catalogue.entries[static_cast<size_t>(index)]);
        PictureRequest request;
        if (RequestForPicture(catalogue, index, box, request))
            requests.push_back(request);
    }
    return requests;
}
