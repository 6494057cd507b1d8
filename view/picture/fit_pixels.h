#pragma once

#include <cstddef>
#include <cstdint>

// A block of 32-bit pixels, the top row first, each row rowPixels pixels after the one above it.
struct SourcePixels {
    const std::uint32_t* first = nullptr;
    std::size_t rowPixels = 0;
    int width = 0;
    int height = 0;
};

// Fits source into width x height pixels and turns the result anticlockwise by quarterTurns (0 to 3),
// in one pass. Each fitted pixel is the average of the source area it covers, the pixels on that
// area's edges weighed by the part of them inside it; at the source's own size that is the source
// itself. target holds the turned picture's rows, top-down and as wide as the turned picture (height
// wide for an odd turn), as TurnPixels lays them out. Only the turned rows firstRow to
// firstRow + rowCount - 1 are written, and each comes out the same whatever range it is written in,
// so that parts of one target can be filled at the same time.
void FitPixels(const SourcePixels& source, int width, int height, int quarterTurns, std::uint32_t* target,
               int firstRow, int rowCount);

// The same for the upright fitted rows firstRow to firstRow + rowCount - 1, wherever the turn puts
// them: each fitted pixel comes out as FitPixels makes it. Upright rows need only the source rows
// above them, so they can be fitted while the rows below are still decoded.
void FitUprightRows(const SourcePixels& source, int width, int height, int quarterTurns, std::uint32_t* target,
                    int firstRow, int rowCount);

// How many upright rows of a picture fitted fittedHeight high can be fitted from the first sourceRows
// rows of a source sourceHeight high.
int FittedRowsFrom(int sourceHeight, int fittedHeight, int sourceRows);
