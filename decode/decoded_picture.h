#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Leaves the elements a vector grows by unwritten: the decoder writes every pixel of a picture
// itself, and a first write of fresh memory is what costs, so that it is better done once, by the
// thread that can spare the time.
template <typename T> struct UnwrittenAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <typename U> UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

using PixelVector = std::vector<std::uint32_t, UnwrittenAllocator<std::uint32_t>>;
using PixelByteVector = std::vector<std::uint8_t, UnwrittenAllocator<std::uint8_t>>;

// The size of a picture decoded at one of the JPEG decoder's scales (eighths, 1/8 to 8/8). The
// picture's own size stays beside the decoded one: image coordinates, the HIMETRIC size and the
// magnifier refer to it, never to the scale that happened to be decoded.
struct DecodedSize {
    int width = 0;
    int height = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    int scaleEighths = 8;
    // False when the file ended before the last row: the rows not in the file are left grey.
    bool complete = true;
};

// 32-bit pixels in blue, green, red, unused byte order, the top row first, so that a top-down DIB
// section takes them as they are.
struct DecodedPicture : DecodedSize {
    PixelVector pixels;
    // Tells this decode's picture from every other decode's, even one in the same memory: work begun
    // on the rows while they were decoded is matched to the picture by it. 0 for none.
    std::uint64_t decodeSerial = 0;
};

// 24-bit pixels in blue, green, red order, the top row first, each row padded to a multiple of four
// bytes as a DIB's rows are: a quarter less memory than 32 bits, for the full size of a big picture.
struct DecodedBgrPicture : DecodedSize {
    PixelByteVector bytes;
    std::size_t RowBytes() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3); }
};
