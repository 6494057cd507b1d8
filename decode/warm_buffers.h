#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "decode/decoded_picture.h"

// Memory that decodes wrote before, kept for the next decode. The first write to each fresh page of
// memory costs the system a fault, about 15 us a page on the machines measured: a camera picture
// decoded at a window's scale loses 20 to 30 ms to its new pixels alone. A picture let go by its
// last holder gives its pixels back here, and the next picture of the same or a little smaller size
// is decoded into them.
//
// Spares are kept only between a picture let go and the decode that follows it: whoever runs the
// decodes lets them go once no decode is to come, so that the memory held then is what it would be
// without them. Safe to use from any thread.
class WarmBuffers : public std::enable_shared_from_this<WarmBuffers> {
public:
    // A buffer whose capacity holds count pixels, its size and content what its last picture left:
    // a spare that holds at most a tenth more than count, else new memory. A larger spare is kept
    // for a larger picture: decoding into it would hold its excess for as long as the picture lives.
    PixelVector TakePixels(std::size_t count);
    // Keeps pixels for a later picture; an empty buffer is dropped.
    void GivePixels(PixelVector pixels);

    // An empty picture whose pixels come back here when the last one holding it lets it go.
    std::shared_ptr<DecodedPicture> NewPicture();

    // Lets every spare go.
    void LetGoSpares();
    // No decode is to come any more: spares are let go, and so is every buffer given back from now on.
    void Close();

    std::size_t SparePixelBuffers() const;

private:
    // As many pictures as the reader keeps (the current one and both neighbours) and the one shown.
    static constexpr std::size_t MaxSparePictures = 4;

    mutable std::mutex mutex;
    std::vector<PixelVector> pictures;
    bool closed = false;
};
