#include "view/marking/zoomed_pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Byte offsets of the pixel that shows the turned picture's pixel (column, row): the offset of its
// column plus the offset of its row, each from a table, so the inner loops only add. A turn makes the
// turned column a row of the picture, or runs it backwards.
struct TurnedOffsets {
    std::vector<std::size_t> column;
    std::vector<std::size_t> row;
};

TurnedOffsets OffsetsFor(const MarkingZoom& zoom, const PicturePixels& pixels) {
    const int width = zoom.Fitted().width;
    const int height = zoom.Fitted().height;
    // The held pixels may be a smaller scale of the picture's own.
    const auto xOffset = [&](int ownX) {
        return static_cast<std::size_t>(static_cast<long long>(ownX) * pixels.width / width) * pixels.bytesPerPixel;
    };
    const auto yOffset = [&](int ownY) {
        return static_cast<std::size_t>(static_cast<long long>(ownY) * pixels.height / height) * pixels.rowBytes;
    };
    TurnedOffsets offsets;
    offsets.column.resize(static_cast<std::size_t>(zoom.TurnedWidth()));
    offsets.row.resize(static_cast<std::size_t>(zoom.TurnedHeight()));
    for (int i = 0; i < zoom.TurnedWidth(); ++i) {
        switch (zoom.QuarterTurns()) {
        case 1:
            offsets.column[i] = yOffset(i);
            break;
        case 2:
            offsets.column[i] = xOffset(width - 1 - i);
            break;
        case 3:
            offsets.column[i] = yOffset(height - 1 - i);
            break;
        default:
            offsets.column[i] = xOffset(i);
            break;
        }
    }
    for (int j = 0; j < zoom.TurnedHeight(); ++j) {
        switch (zoom.QuarterTurns()) {
        case 1:
            offsets.row[j] = xOffset(width - 1 - j);
            break;
        case 2:
            offsets.row[j] = yOffset(height - 1 - j);
            break;
        case 3:
            offsets.row[j] = xOffset(j);
            break;
        default:
            offsets.row[j] = yOffset(j);
            break;
        }
    }
    return offsets;
}

std::uint32_t ColourOf(const std::uint8_t* pixel) {
    return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
           static_cast<std::uint32_t>(pixel[2]) << 16;
}

// The turned pixels whose centres lie in [from, to): from the first centre at or after from.
struct Span {
    int first;
    int end;
};

// The turned pixel that the point at t falls in. Where the turn runs the picture's axis backwards,
// a point on a boundary belongs to the pixel before it, as it does in the picture's own pixels.
int PixelAt(double t, bool backwards, int count) {
    const int index = backwards ? static_cast<int>(std::ceil(t)) - 1 : static_cast<int>(std::floor(t));
    return std::clamp(index, 0, count - 1);
}

Span CentresIn(double from, double to, int count) {
    Span span{static_cast<int>(std::ceil(from - 0.5)), static_cast<int>(std::ceil(to - 0.5))};
    span.first = std::clamp(span.first, 0, count - 1);
    span.end = std::clamp(span.end, span.first + 1, count);
    return span;
}

// Each target pixel (outer, inner) is the average of the picture pixels of its outer and inner spans.
// The picture rows are the outer spans' pixels, walked one after the other, each along its inner spans.
void AverageSpans(const std::uint8_t* first, const std::vector<Span>& outerSpans,
                  const std::vector<std::size_t>& outerOffsets, const std::vector<Span>& innerSpans,
                  const std::vector<std::size_t>& innerOffsets, std::uint32_t* target, std::size_t outerStride,
                  std::size_t innerStride) {
    std::vector<unsigned> sums(innerSpans.size() * 3);
    for (std::size_t outer = 0; outer < outerSpans.size(); ++outer) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int to = outerSpans[outer].first; to < outerSpans[outer].end; ++to) {
            const std::uint8_t* row = first + outerOffsets[static_cast<std::size_t>(to)];
            unsigned* sum = sums.data();
            for (const Span& span : innerSpans) {
                for (int ti = span.first; ti < span.end; ++ti) {
                    const std::uint8_t* pixel = row + innerOffsets[static_cast<std::size_t>(ti)];
                    sum[0] += pixel[0];
                    sum[1] += pixel[1];
                    sum[2] += pixel[2];
                }
                sum += 3;
            }
        }
        const unsigned* sum = sums.data();
        const int outerCount = outerSpans[outer].end - outerSpans[outer].first;
        for (std::size_t inner = 0; inner < innerSpans.size(); ++inner, sum += 3) {
            const unsigned count =
                static_cast<unsigned>(outerCount * (innerSpans[inner].end - innerSpans[inner].first));
            target[outer * outerStride + inner * innerStride] = (sum[0] + count / 2) / count |
                                                                ((sum[1] + count / 2) / count) << 8 |
                                                                ((sum[2] + count / 2) / count) << 16;
        }
    }
}

} // namespace

void DrawZoomedView(const MarkingZoom& zoom, const PicturePixels& pixels, std::uint32_t* target) {
    const Rect& view = zoom.View();
    const int viewWidth = view.right - view.left;
    const int viewHeight = view.bottom - view.top;
    if (viewWidth <= 0 || viewHeight <= 0 || zoom.TurnedWidth() <= 0 || zoom.TurnedHeight() <= 0 || !pixels.first)
        return;
    const TurnedOffsets offsets = OffsetsFor(zoom, pixels);
    // Where each column and row of the view falls in the turned picture.
    std::vector<Span> columns(static_cast<std::size_t>(viewWidth));
    std::vector<Span> rows(static_cast<std::size_t>(viewHeight));
    const bool sharp = zoom.Scale() >= 1.0;
    const int turns = zoom.QuarterTurns();
    const bool columnsBackwards = turns == 2 || turns == 3;
    const bool rowsBackwards = turns == 1 || turns == 2;
    for (int i = 0; i < viewWidth; ++i) {
        double from[2];
        double to[2];
        zoom.ClientToTurned(view.left + i + (sharp ? 0.5 : 0.0), view.top, from);
        zoom.ClientToTurned(view.left + i + 1.0, view.top, to);
        columns[i] = sharp ? Span{PixelAt(from[0], columnsBackwards, zoom.TurnedWidth()), 0}
                           : CentresIn(from[0], to[0], zoom.TurnedWidth());
    }
    for (int j = 0; j < viewHeight; ++j) {
        double from[2];
        double to[2];
        zoom.ClientToTurned(view.left, view.top + j + (sharp ? 0.5 : 0.0), from);
        zoom.ClientToTurned(view.left, view.top + j + 1.0, to);
        rows[j] = sharp ? Span{PixelAt(from[1], rowsBackwards, zoom.TurnedHeight()), 0}
                        : CentresIn(from[1], to[1], zoom.TurnedHeight());
    }

    if (sharp) {
        for (int j = 0; j < viewHeight; ++j) {
            std::uint32_t* out = target + static_cast<std::size_t>(j) * viewWidth;
            const std::uint8_t* row = pixels.first + offsets.row[rows[j].first];
            for (int i = 0; i < viewWidth; ++i)
                out[i] = ColourOf(row + offsets.column[columns[i].first]);
        }
        return;
    }
    // Below one screen pixel per picture pixel, the sums run along the picture's own rows, the way its
    // bytes lie: a turn by a quarter makes the view's columns the picture's rows.
    if (turns % 2 == 0)
        AverageSpans(pixels.first, rows, offsets.row, columns, offsets.column, target, viewWidth, 1);
    else
        AverageSpans(pixels.first, columns, offsets.column, rows, offsets.row, target, 1, viewWidth);
}
