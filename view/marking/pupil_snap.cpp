#include "view/marking/pupil_snap.h"

// The finder reads three bytes a pixel; a picture decoded whole at four (one small enough to be shown
// at its own size) is copied without the unused byte.
BgrRows RowsToSearch(const PicturePixels& pixels, std::vector<std::uint8_t>& copy) {
    BgrRows rows;
    rows.width = pixels.width;
    rows.height = pixels.height;
    if (pixels.bytesPerPixel == 3) {
        rows.bytes = pixels.first;
        rows.stride = static_cast<std::ptrdiff_t>(pixels.rowBytes);
        return rows;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 3;
    copy.resize(rowBytes * static_cast<std::size_t>(pixels.height));
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* from = pixels.first + static_cast<std::size_t>(y) * pixels.rowBytes;
        std::uint8_t* to = copy.data() + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < pixels.width; ++x, from += pixels.bytesPerPixel, to += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    rows.bytes = copy.data();
    rows.stride = static_cast<std::ptrdiff_t>(rowBytes);
    return rows;
}

namespace {

const char* Phrase(MarkPlacement placement) {
    switch (placement) {
    case MarkPlacement::Pupil:
        return "瞳孔の中心に合わせました";
    case MarkPlacement::Iris:
        return "虹彩の中心に合わせました";
    case MarkPlacement::Kept:
        return "目が見つからないため、クリックした位置のままです";
    case MarkPlacement::Hand:
        break;
    }
    return "クリックした位置に置きました";
}

} // namespace

PlacedMark PupilSnap::ByHand(const double click[2]) {
    PlacedMark mark;
    mark.point[0] = click[0];
    mark.point[1] = click[1];
    return mark;
}

IrisExpectation PupilSnap::NextIris(int fullWidth, int fullHeight) const {
    if (foundIrisRadius > 0.0)
        return {foundIrisRadius, true};
    return {EstimatedIrisRadius(fullWidth, fullHeight), false};
}

std::array<FoundCircle, 2> FoundCircles(const PlacedMarks& placed) {
    std::array<FoundCircle, 2> circles{};
    for (int i = 0; i < placed.count; ++i) {
        circles[i].point[0] = placed.marks[i].point[0];
        circles[i].point[1] = placed.marks[i].point[1];
        circles[i].radius = placed.marks[i].radius;
    }
    return circles;
}

PlacedMark PupilSnap::Search(const double click[2], const PicturePixels& pixels, int quarterTurns) {
    PlacedMark mark = ByHand(click);
    if (!pixels.first || pixels.width <= 0 || pixels.height <= 0 || pixels.fullWidth <= 0 || pixels.fullHeight <= 0)
        return mark;
    mark.placement = MarkPlacement::Kept;
    // Image coordinates run from the picture's centre, v upwards, in units of its width and height; the
    // finder's pixels from the top left corner of the pixels held, downwards. Radii are told in the
    // picture's own pixels, which a smaller decode holds at a scale of its own.
    const double scale = static_cast<double>(pixels.width) / pixels.fullWidth;
    const IrisExpectation iris = NextIris(pixels.fullWidth, pixels.fullHeight);
    EyeSearch search;
    search.x = (click[0] + 0.5) * pixels.width;
    search.y = (0.5 - click[1]) * pixels.height;
    search.irisRadius = iris.radius * scale;
    search.irisRadiusMeasured = iris.measured;
    search.quarterTurns = quarterTurns;
    std::vector<std::uint8_t> copy;
    const EyeFinding found = FindEye(RowsToSearch(pixels, copy), search);
    if (found.refusal != EyeRefusal::None)
        return mark;
    mark.placement = found.circle == EyeCircle::Pupil ? MarkPlacement::Pupil : MarkPlacement::Iris;
    mark.point[0] = found.x / pixels.width - 0.5;
    mark.point[1] = 0.5 - found.y / pixels.height;
    mark.radius = found.radius / scale;
    if (foundIrisRadius <= 0.0)
        foundIrisRadius = found.irisRadius / scale;
    return mark;
}

std::string MarkNoticeText(const PlacedMarks& placed) {
    bool searched = false;
    for (int i = 0; i < placed.count; ++i)
        searched = searched || placed.marks[i].placement != MarkPlacement::Hand;
    if (!searched)
        return std::string();
    const MarkPlacement first = placed.marks[0].placement;
    if (placed.count == 1)
        return Phrase(first);
    const MarkPlacement second = placed.marks[1].placement;
    if (first == second)
        return std::string("2点とも") + Phrase(first);
    return std::string("1点目: ") + Phrase(first) + "\n2点目: " + Phrase(second);
}
