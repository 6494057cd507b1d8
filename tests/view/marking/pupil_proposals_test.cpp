#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "view/marking/pupil_proposals.h"

namespace {

// The pixels of a picture of 6000 x 4000 own pixels, held at scale: only their sizes are read.
PicturePixels Held(double scale) {
    static const std::uint8_t pixel[3] = {0, 0, 0};
    PicturePixels pixels;
    pixels.first = pixel;
    pixels.bytesPerPixel = 3;
    pixels.fullWidth = 6000;
    pixels.fullHeight = 4000;
    pixels.width = static_cast<int>(6000 * scale);
    pixels.height = static_cast<int>(4000 * scale);
    pixels.rowBytes = static_cast<std::size_t>(pixels.width) * 3;
    return pixels;
}

EyeFinding Eye(double x, double y, double radius, EyeCircle circle, double irisRadius) {
    EyeFinding eye;
    eye.circle = circle;
    eye.x = x;
    eye.y = y;
    eye.radius = radius;
    eye.irisX = x;
    eye.irisY = y;
    eye.irisRadius = irisRadius;
    return eye;
}

// Both eyes of a face, in the pixels of a decode at scale: the left eye's pupil found, the right eye's
// iris only.
EyePair FoundPair(double scale) {
    EyePair pair;
    pair.refusal = EyePairRefusal::None;
    pair.eyes[0] = Eye(2400 * scale, 1800 * scale, 20 * scale, EyeCircle::Pupil, 60 * scale);
    pair.eyes[1] = Eye(3600 * scale, 2000 * scale, 62 * scale, EyeCircle::Iris, 62 * scale);
    return pair;
}

// The answer of a look's search, taken as the window takes it once it comes.
void Answer(PupilProposals& proposals, const EyePair& pair, const PicturePixels& pixels) {
    proposals.Look();
    proposals.Searching(1);
    ASSERT_TRUE(proposals.Take(1, pair, pixels));
}

TEST(PupilProposals, BothEyesFoundAreProposedInImageCoordinatesWithTheirCirclesInOwnPixels) {
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        PupilProposals proposals;
        proposals.Look();
        EXPECT_EQ(proposals.NoticeText(), "両目を探しています…");
        proposals.Searching(1);
        EXPECT_EQ(proposals.NoticeText(), "両目を探しています…");
        ASSERT_TRUE(proposals.Take(1, FoundPair(scale), Held(scale)));
        ASSERT_TRUE(proposals.Shown());
        const PlacedMarks& marks = proposals.Marks();
        ASSERT_EQ(marks.count, 2);
        // The left eye first, as the finder orders them: 2400 of 6000 is 0.1 left of the centre.
        EXPECT_DOUBLE_EQ(marks.marks[0].point[0], -0.1);
        EXPECT_DOUBLE_EQ(marks.marks[0].point[1], 0.05);
        EXPECT_DOUBLE_EQ(marks.marks[1].point[0], 0.1);
        EXPECT_DOUBLE_EQ(marks.marks[1].point[1], -0.0);
        EXPECT_EQ(marks.marks[0].placement, MarkPlacement::Pupil);
        EXPECT_EQ(marks.marks[1].placement, MarkPlacement::Iris);
        EXPECT_DOUBLE_EQ(marks.marks[0].radius, 20.0);
        EXPECT_DOUBLE_EQ(marks.marks[1].radius, 62.0);
        // A correction of one eye expects the other's iris.
        EXPECT_DOUBLE_EQ(proposals.OtherIrisRadius(0), 62.0);
        EXPECT_DOUBLE_EQ(proposals.OtherIrisRadius(1), 60.0);
        EXPECT_EQ(proposals.NoticeText(), "両目を見つけました。Enterで確定、クリックで修正します");
    }
}

TEST(PupilProposals, NoPairProposesNothingAndTheLineSaysWhyAndAsksForTwoClicks) {
    const struct {
        const char* name;
        EyePairRefusal refusal;
        bool pixels;
        const char* text;
    } cases[] = {
        {"no face", EyePairRefusal::NoFace, true, "顔が見つかりません。両目を順にクリックしてください"},
        {"an eye not found", EyePairRefusal::EyeNotFound, true,
         "片方の目が見つかりません。両目を順にクリックしてください"},
        {"not a pair", EyePairRefusal::NotAPair, true, "両目と確かめられません。両目を順にクリックしてください"},
        // A picture the platform decoded holds no pixels to look in: nothing is said of a face.
        {"no pixels", EyePairRefusal::NoFace, false, "両目を順にクリックしてください"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EyePair pair = FoundPair(1.0);
        pair.refusal = c.refusal;
        PupilProposals proposals;
        Answer(proposals, pair, c.pixels ? Held(1.0) : PicturePixels());
        EXPECT_FALSE(proposals.Shown());
        EXPECT_EQ(proposals.State(), ProposalState::Refused);
        EXPECT_EQ(proposals.Marks().count, 0);
        EXPECT_EQ(proposals.NoticeText(), c.text);
    }
}

TEST(PupilProposals, TheNearerProposalIsTheOneNearerInThePicturesOwnPixels) {
    PupilProposals proposals;
    Answer(proposals, FoundPair(1.0), Held(1.0));
    // The marks stand at (-0.1, 0.05) and (0.1, 0): 1200 pixels apart across, 200 down.
    const struct {
        const char* name;
        double click[2];
        int nearer;
    } cases[] = {
        {"on the first", {-0.1, 0.05}, 0},
        {"on the second", {0.1, 0.0}, 1},
        {"just right of the middle", {0.001, 0.025}, 1},
        {"just left of the middle", {-0.001, 0.025}, 0},
        // Well below both: nearer the second in parts of the width and the height (0.250 against
        // 0.255), but a part of the width is 6000 pixels and one of the height 4000, and in pixels the
        // first is nearer (1044 against 1204).
        {"nearer in parts, farther in pixels", {-0.05, -0.2}, 0},
        {"as near to both", {0.0, 0.025}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(proposals.Nearer(c.click), c.nearer);
    }
}

TEST(PupilProposals, ACorrectionReplacesOnlyTheMarkItIsGivenAndSaysSo) {
    for (const int index : {0, 1}) {
        SCOPED_TRACE(index);
        PupilProposals proposals;
        Answer(proposals, FoundPair(1.0), Held(1.0));
        const PlacedMarks before = proposals.Marks();
        const double click[2] = {0.02, -0.03};
        proposals.Correct(index, PupilSnap::ByHand(click));
        const PlacedMarks& after = proposals.Marks();
        ASSERT_EQ(after.count, 2);
        EXPECT_EQ(after.marks[index].placement, MarkPlacement::Hand);
        EXPECT_EQ(after.marks[index].point[0], 0.02);
        EXPECT_EQ(after.marks[index].point[1], -0.03);
        EXPECT_EQ(after.marks[index].radius, 0.0);
        const PlacedMark& kept = after.marks[1 - index];
        EXPECT_EQ(kept.point[0], before.marks[1 - index].point[0]);
        EXPECT_EQ(kept.point[1], before.marks[1 - index].point[1]);
        EXPECT_EQ(kept.radius, before.marks[1 - index].radius);
        EXPECT_TRUE(proposals.Shown());
        EXPECT_EQ(proposals.NoticeText(), "修正しました。Enterで確定、クリックでさらに修正します");
    }
}

TEST(PupilProposals, NothingLookedForSaysNothing) {
    const PupilProposals proposals;
    EXPECT_EQ(proposals.State(), ProposalState::NotLooked);
    EXPECT_FALSE(proposals.Shown());
    EXPECT_EQ(proposals.NoticeText(), std::string());
}

// What happens to a look, in order: a press, its search started, a click or a turn giving it up, an
// answer coming back.
enum class LookStep { Look, Search, Drop, Answer };
struct Step {
    LookStep step;
    // The search's number, or the number the answer carries.
    std::uint64_t look = 0;
};

TEST(PupilProposals, OnlyTheAnswerOfTheSearchStillAwaitedIsTaken) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        // Whether the last step, an answer, was taken, and what the proposals are then.
        bool taken;
        ProposalState state;
        bool awaitsPixels;
    } cases[] = {
        {"the search awaited",
         {{LookStep::Look}, {LookStep::Search, 7}, {LookStep::Answer, 7}},
         true,
         ProposalState::Proposed,
         false},
        {"a search of an earlier look",
         {{LookStep::Look}, {LookStep::Search, 7}, {LookStep::Look}, {LookStep::Search, 8}, {LookStep::Answer, 7}},
         false,
         ProposalState::Looking,
         false},
        {"a look given up by a click",
         {{LookStep::Look}, {LookStep::Search, 7}, {LookStep::Drop}, {LookStep::Answer, 7}},
         false,
         ProposalState::NotLooked,
         false},
        {"a look given up while it waited for the pixels",
         {{LookStep::Look}, {LookStep::Drop}, {LookStep::Search, 7}, {LookStep::Answer, 7}},
         false,
         ProposalState::NotLooked,
         false},
        {"before the search began", {{LookStep::Look}, {LookStep::Answer, 7}}, false, ProposalState::Looking, true},
        {"an answer that carries no search",
         {{LookStep::Look}, {LookStep::Answer, 0}},
         false,
         ProposalState::Looking,
         true},
        {"the same answer a second time",
         {{LookStep::Look}, {LookStep::Search, 7}, {LookStep::Answer, 7}, {LookStep::Answer, 7}},
         false,
         ProposalState::Proposed,
         false},
        {"a drop once shown keeps what is shown",
         {{LookStep::Look}, {LookStep::Search, 7}, {LookStep::Answer, 7}, {LookStep::Drop}, {LookStep::Answer, 7}},
         false,
         ProposalState::Proposed,
         false},
        {"nothing looked for", {{LookStep::Search, 7}, {LookStep::Answer, 7}}, false, ProposalState::NotLooked, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PupilProposals proposals;
        bool taken = false;
        for (const Step& step : c.steps) {
            switch (step.step) {
            case LookStep::Look:
                proposals.Look();
                break;
            case LookStep::Search:
                proposals.Searching(step.look);
                break;
            case LookStep::Drop:
                proposals.Drop();
                break;
            case LookStep::Answer:
                taken = proposals.Take(step.look, FoundPair(1.0), Held(1.0));
                break;
            }
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(proposals.State(), c.state);
        EXPECT_EQ(proposals.AwaitsPixels(), c.awaitsPixels);
        // A look given up leaves the marks to the clicks: nothing proposed, nothing said of the look.
        if (c.state != ProposalState::Proposed) {
            EXPECT_EQ(proposals.Marks().count, 0);
        }
        if (c.state == ProposalState::Looking) {
            EXPECT_EQ(proposals.NoticeText(), "両目を探しています…");
        }
        if (c.state == ProposalState::NotLooked) {
            EXPECT_EQ(proposals.NoticeText(), std::string());
        }
    }
}

} // namespace
