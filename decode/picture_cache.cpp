#include "decode/picture_cache.h"

#include <algorithm>

std::shared_ptr<const DecodedPicture> PictureCache::Find(const PictureRequest& request) const {
    for (const Entry& entry : entries) {
        if (entry.request == request)
            return entry.picture;
    }
    return nullptr;
}

void PictureCache::Put(const PictureRequest& request, std::shared_ptr<const DecodedPicture> picture) {
    for (Entry& entry : entries) {
        if (entry.request == request) {
            entry.picture = std::move(picture);
            return;
        }
    }
    entries.push_back({request, std::move(picture)});
}

void PictureCache::KeepOnly(const std::vector<PictureRequest>& wanted) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& entry) {
                                     return std::find(wanted.begin(), wanted.end(), entry.request) == wanted.end();
                                 }),
                  entries.end());
}
