#include "view/marking/pupil_proposals.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// What each line ends with when the marks are left to the clicks: the marking goes on as it always did.
constexpr const char* ClickBoth = "両目を順にクリックしてください";

const char* RefusalText(EyePairRefusal refusal) {
    switch (refusal) {
    case EyePairRefusal::NoFace:
        return "顔が見つかりません。";
    case EyePairRefusal::EyeNotFound:
        return "片方の目が見つかりません。";
    case EyePairRefusal::NotAPair:
        return "両目と確かめられません。";
    case EyePairRefusal::None:
        break;
    }
    return "";
}

} // namespace

void PupilProposals::Look() {
    state = ProposalState::Looking;
    awaited = 0;
}

void PupilProposals::Searching(std::uint64_t look) {
    if (state == ProposalState::Looking)
        awaited = look;
}

void PupilProposals::Drop() {
    if (state != ProposalState::Looking)
        return;
    state = ProposalState::NotLooked;
    awaited = 0;
}

bool PupilProposals::Take(std::uint64_t look, const EyePair& pair, const PicturePixels& pixels) {
    if (state != ProposalState::Looking || look == 0 || look != awaited)
        return false;
    awaited = 0;
    corrected = false;
    marks = PlacedMarks();
    state = ProposalState::Refused;
    // Without pixels nothing was looked at, so nothing can be said of the face.
    const bool looked =
        pixels.first && pixels.width > 0 && pixels.height > 0 && pixels.fullWidth > 0 && pixels.fullHeight > 0;
    refusal = looked ? pair.refusal : EyePairRefusal::None;
    if (!looked || pair.refusal != EyePairRefusal::None)
        return true;
    // As the snap converts its finding: image coordinates from the centre, v upwards; radii in the
    // picture's own pixels.
    const double scale = static_cast<double>(pixels.width) / pixels.fullWidth;
    fullWidth = pixels.fullWidth;
    fullHeight = pixels.fullHeight;
    for (int i = 0; i < 2; ++i) {
        const EyeFinding& eye = pair.eyes[i];
        PlacedMark& mark = marks.marks[i];
        mark.placement = eye.circle == EyeCircle::Pupil ? MarkPlacement::Pupil : MarkPlacement::Iris;
        mark.point[0] = eye.x / pixels.width - 0.5;
        mark.point[1] = 0.5 - eye.y / pixels.height;
        mark.radius = eye.radius / scale;
        irisRadius[i] = eye.irisRadius / scale;
    }
    marks.count = 2;
    state = ProposalState::Proposed;
    return true;
}

int PupilProposals::Nearer(const double click[2]) const {
    // Image coordinates are parts of the width and of the height: only in pixels is a distance the
    // same across and down.
    double distance[2];
    for (int i = 0; i < 2; ++i)
        distance[i] = std::hypot((click[0] - marks.marks[i].point[0]) * fullWidth,
                                 (click[1] - marks.marks[i].point[1]) * fullHeight);
    return distance[1] < distance[0] ? 1 : 0;
}

void PupilProposals::Correct(int index, const PlacedMark& mark) {
    marks.marks[index] = mark;
    corrected = true;
}

std::string PupilProposals::NoticeText() const {
    switch (state) {
    case ProposalState::Looking:
        return "両目を探しています…";
    case ProposalState::Proposed:
        return corrected ? "修正しました。Enterで確定、クリックでさらに修正します"
                         : "両目を見つけました。Enterで確定、クリックで修正します";
    case ProposalState::Refused:
        return std::string(RefusalText(refusal)) + ClickBoth;
    case ProposalState::NotLooked:
        break;
    }
    return std::string();
}

EyePair FindEyePairIn(const PicturePixels& pixels, int quarterTurns) {
    if (!pixels.first || pixels.width <= 0 || pixels.height <= 0)
        return EyePair();
    std::vector<std::uint8_t> copy;
    return FindEyePair(RowsToSearch(pixels, copy), quarterTurns);
}
