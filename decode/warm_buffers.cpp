#include "decode/warm_buffers.h"

#include <utility>

PixelVector WarmBuffers::TakePixels(std::size_t count) {
    PixelVector taken;
    std::lock_guard<std::mutex> lock(mutex);
    std::size_t best = pictures.size();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::size_t capacity = pictures[i].capacity();
        if (capacity < count || capacity - count > count / 10)
            continue;
        if (best == pictures.size() || capacity < pictures[best].capacity())
            best = i;
    }
    if (best == pictures.size())
        return taken;
    taken = std::move(pictures[best]);
    pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(best));
    return taken;
}

void WarmBuffers::GivePixels(PixelVector pixels) {
    if (pixels.capacity() == 0)
        return;
    PixelVector oldest;
    std::lock_guard<std::mutex> lock(mutex);
    // Let go with the argument, once the lock is.
    if (closed)
        return;
    // The oldest spare is the one least likely to fit what comes next: the pictures of a walk
    // change size only where the user turned one.
    if (pictures.size() == MaxSparePictures) {
        oldest = std::move(pictures.front());
        pictures.erase(pictures.begin());
    }
    pictures.push_back(std::move(pixels));
}

std::shared_ptr<DecodedPicture> WarmBuffers::NewPicture() {
    // The deleter holds the buffers, so that a picture that outlives whoever made it still has
    // somewhere to give its pixels.
    std::shared_ptr<WarmBuffers> self = shared_from_this();
    return std::shared_ptr<DecodedPicture>(new DecodedPicture(), [self](DecodedPicture* picture) {
        self->GivePixels(std::move(picture->pixels));
        delete picture;
    });
}

void WarmBuffers::LetGoSpares() {
    std::vector<PixelVector> spares;
    {
        std::lock_guard<std::mutex> lock(mutex);
        spares.swap(pictures);
    }
    // Freed outside the lock: giving pages back to the system takes a while.
}

void WarmBuffers::Close() {
    std::vector<PixelVector> spares;
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    spares.swap(pictures);
}

std::size_t WarmBuffers::SparePixelBuffers() const {
    std::lock_guard<std::mutex> lock(mutex);
    return pictures.size();
}
