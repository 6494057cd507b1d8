#pragma once

#include <memory>
#include <vector>

#include "decode/picture_request.h"

// The decoded pictures kept for the current picture and its neighbours. Kept small on purpose: a
// camera picture decoded at the size of a maximized window is tens of megabytes.
class PictureCache {
public:
    // The picture decoded for exactly this request, or null.
    std::shared_ptr<const DecodedPicture> Find(const PictureRequest& request) const;
    // Replaces what was kept for the same request.
    void Put(const PictureRequest& request, std::shared_ptr<const DecodedPicture> picture);
    // Drops every picture whose request is not among wanted.
    void KeepOnly(const std::vector<PictureRequest>& wanted);
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        PictureRequest request;
        std::shared_ptr<const DecodedPicture> picture;
    };
    std::vector<Entry> entries;
};
