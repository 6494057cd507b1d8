#pragma once

#include <cstdint>
#include <string>

#include "eyes/eye_pair.h"
#include "view/marking/pupil_snap.h"
#include "view/picture/picture_pixels.h"

// Both pupils proposed at once when the marking starts, from the two eyes found in the picture, for
// the operator to accept as they are or to correct with a click. The first mark (pupil1) is always the
// eye on the left of the picture as shown, the second the one on its right, whatever its turn.

enum class ProposalState {
    // Not looked for: proposing is turned off, there is no picture to look in, or the look was given up
    // (a click placed a mark of its own, the picture was turned).
    NotLooked,
    // The picture's own pixels are being made ready and searched, elsewhere: the window goes on.
    Looking,
    // Both eyes were found; the marks wait to be accepted or corrected.
    Proposed,
    // No pair was found: the marks are placed by two clicks, as without proposals.
    Refused,
};

class PupilProposals {
public:
    ProposalState State() const { return state; }
    bool Shown() const { return state == ProposalState::Proposed; }

    // The look has begun: first the picture's own pixels are waited for.
    void Look();
    // The pixels are at hand and the search numbered look (never 0) runs on them.
    void Searching(std::uint64_t look);
    // The look waits for the picture's own pixels: no search runs yet.
    bool AwaitsPixels() const { return state == ProposalState::Looking && awaited == 0; }
    // The look is given up: an answer that comes for it later is not taken, and the marks are left to
    // the clicks.
    void Drop();
    // The finder's answer of the search numbered look, for pixels, the picture's finest held (its own
    // size, or a smaller decode of it: the marks are scaled to its own pixels). Taken only when it
    // answers the search awaited; false, and nothing changes, for any other (one given up, one of an
    // earlier look).
    bool Take(std::uint64_t look, const EyePair& pair, const PicturePixels& pixels);

    // Which proposal lies nearer to click (image coordinates), measured in the picture's own pixels: 0
    // or 1, the first when both are as near.
    int Nearer(const double click[2]) const;
    // The iris radius, in own pixels, that a snap replacing the proposal at index is to expect: the
    // other eye's, measured.
    double OtherIrisRadius(int index) const { return irisRadius[1 - index]; }
    // Puts mark in place of the proposal at index; the other stays as it was.
    void Correct(int index, const PlacedMark& mark);

    // The marks as they stand, to show and, once accepted, to store as two clicks' marks are stored.
    const PlacedMarks& Marks() const { return marks; }

    // The line of text that says what the look found and what to do next; empty when nothing was
    // looked for.
    std::string NoticeText() const;

private:
    ProposalState state = ProposalState::NotLooked;
    // The number of the search whose answer is awaited; 0 while none runs.
    std::uint64_t awaited = 0;
    EyePairRefusal refusal = EyePairRefusal::None;
    PlacedMarks marks;
    double irisRadius[2] = {0.0, 0.0};
    // The picture's own size, in which distances are measured.
    int fullWidth = 0;
    int fullHeight = 0;
    bool corrected = false;
};

// Looks for the eyes of the face in pixels, shown turned by quarterTurns anticlockwise.
EyePair FindEyePairIn(const PicturePixels& pixels, int quarterTurns);
