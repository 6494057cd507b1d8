/*
 * Checks moving through a catalogue and changing its selection, with catalogues written as strings
 * so that expected places can be counted by eye. The moves and the wheel take a const catalogue
 * and return an index, leaving it to the caller to store it. SnapToNearestSelected and the
 * selection commands change the catalogue they are given, so their tests read the result back from
 * it. Indexes count from 0, and an empty catalogue is tried with each group of functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/browsing/navigation.h"
#include "view/browsing/selection.h"

namespace {

// One character per picture: 'x' selected, '.' not.
ImageCatalogue Catalogue(const std::string& pictures, int current) {
    // An empty string gives Fill an empty list, which is how the rows with "" get a catalogue
    // without pictures. current is set after Fill, so that the row's value is the one that stands.
    std::vector<ImageEntry> entries(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        entries[i].SetPath("C:\\pictures\\" + std::to_string(i) + ".jpg");
        entries[i].selected = pictures[i] == 'x' ? 1 : 0;
    }
    ImageCatalogue catalogue;
    catalogue.Fill(std::move(entries));
    catalogue.current = current;
    return catalogue;
}

// The trace of a failing row prints these as numbers, 0 for Next to 3 for Last.
enum Move { Next, Previous, First, Last };

struct MoveCase {
    const char* pictures;
    int current;
    bool selectedOnly;
    Move move;
    int expected;
};

// The -1 behind the switch is no picture's index and no row expects it, so a move without a case
// here would fail its row.
int Apply(const ImageCatalogue& catalogue, Move move, bool selectedOnly) {
    switch (move) {
    case Next:
        return NextPicture(catalogue, selectedOnly);
    case Previous:
        return PreviousPicture(catalogue, selectedOnly);
    case First:
        return FirstPicture(catalogue, selectedOnly);
    case Last:
        return LastPicture(catalogue, selectedOnly);
    }
    return -1;
}

// With selected only, Next and Previous stay put when no selected picture lies that way, even on
// an unselected one: "x.x.." from 4 stays at 4. First and Last search from the end they name, not
// from current: in "..x.x.." Last starts at 6 and settles on 4, and in "x......" it goes all the
// way back to 0.
TEST(Navigation, EachMoveLeadsWhereItsRuleSays) {
    const MoveCase cases[] = {
        {".....", 2, false, Next, 3},
        {".....", 4, false, Next, 4},
        {".....", 2, false, Previous, 1},
        {".....", 0, false, Previous, 0},
        {".....", 2, false, First, 0},
        {".....", 2, false, Last, 4},
        {"x...x", 2, false, Next, 3},
        // Selected only: the next or previous selected picture, or nowhere when there is none.
        {".x.x.x", 1, true, Next, 3},
        {".x.x.x", 5, true, Next, 5},
        {".x.x.x", 4, true, Previous, 3},
        {".x.x.x", 1, true, Previous, 1},
        {"x.x..", 4, true, Next, 4},
        // Selected only without a selected picture: next and previous stay, first and last go to the ends.
        {".....", 2, true, Next, 2},
        {".....", 2, true, Previous, 2},
        {".....", 2, true, First, 0},
        {".....", 2, true, Last, 4},
        // First and last then move to the nearest selected picture.
        {"..x.x..", 5, true, First, 2},
        {"..x.x..", 1, true, Last, 4},
        {"x......", 3, true, Last, 0},
        // An empty catalogue keeps current at 0.
        {"", 0, false, Next, 0},
        {"", 0, false, Previous, 0},
        {"", 0, false, First, 0},
        {"", 0, false, Last, 0},
        {"", 0, true, Next, 0},
        {"", 0, true, Last, 0},
        {"x", 0, false, Next, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "move " << c.move << " in '" << c.pictures << "' from " << c.current
                                          << (c.selectedOnly ? " selected only" : ""));
        const ImageCatalogue catalogue = Catalogue(c.pictures, c.current);
        EXPECT_EQ(Apply(catalogue, c.move, c.selectedOnly), c.expected);
        EXPECT_EQ(catalogue.current, c.current);
    }
}

// Pictures 2 and 6 are selected in the long rows. From 4 both are two away and the later one wins;
// from 3 the distances are 1 and 3, so 2 wins. A selected picture is its own nearest, and without
// a selected one the starting index comes back.
TEST(Navigation, NearestSelectedPictureGoesForwardOnATie) {
    const struct {
        const char* pictures;
        int from;
        int expected;
    } cases[] = {
        {"..x...x...", 4, 6}, {"..x...x...", 3, 2}, {"..x...x...", 5, 6}, {"..x...x...", 2, 2},
        {"..x...x...", 9, 6}, {"..x...x...", 0, 2}, {"..........", 4, 4}, {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.pictures << "' from " << c.from);
        ImageCatalogue catalogue = Catalogue(c.pictures, c.from);
        EXPECT_EQ(NearestSelected(catalogue, c.from), c.expected);
        // Snapping starts from the catalogue's own current, which was set to the same index as
        // from, so one expected value serves both calls.
        SnapToNearestSelected(catalogue);
        EXPECT_EQ(catalogue.current, c.expected);
    }
}

// The sign of delta gives the direction, and Ctrl makes ten steps of the one. With selected only,
// a step goes from one selected picture to the next: from 0 in "x..x.x....x.." the ten steps pass
// 3 and 5 and stop at 10, the last selected. Without Ctrl, one step back from 5 gives 3. Where
// nothing is selected the wheel stays, as at 7.
TEST(Navigation, WheelStepsOnceOrTenTimesWithCtrlAndStopsAtTheEnds) {
    const std::string twenty(20, '.');
    const struct {
        std::string pictures;
        int current;
        bool selectedOnly;
        int delta;
        bool control;
        int expected;
    } cases[] = {
        {twenty, 2, false, 120, false, 3},
        {twenty, 2, false, -120, false, 1},
        // A notch towards the user goes back; zero counts as towards the user.
        {twenty, 2, false, 0, false, 1},
        {twenty, 2, false, -120, true, 0},
        {twenty, 2, false, 120, true, 12},
        {twenty, 15, false, 240, true, 19},
        {"x..x.x....x..", 0, true, 120, true, 10},
        {"x..x.x....x..", 5, true, -120, false, 3},
        {"x..x.x....x..", 12, true, -120, true, 0},
        {twenty, 7, true, 120, true, 7},
        {"", 0, false, 120, true, 0},
        {"", 0, true, -120, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "'" << c.pictures << "' from " << c.current << " delta " << c.delta
                     << (c.control ? " with Ctrl" : "") << (c.selectedOnly ? " selected only" : ""));
        const ImageCatalogue catalogue = Catalogue(c.pictures, c.current);
        EXPECT_EQ(WheelPicture(catalogue, c.selectedOnly, c.delta, c.control), c.expected);
    }
}

enum Selecting { All, Clear, Invert, Toggle };

// Toggle acts on the picture at current alone, while the other commands act on the whole
// catalogue: "x.x.." becomes "xxx.." from 1 and "x...." from 2.
TEST(Selection, CommandsChangeThePicturesAndLeaveTheBlankEntryBlank) {
    const struct {
        const char* before;
        int current;
        Selecting command;
        const char* after;
    } cases[] = {
        {"x.x..", 1, All, "xxxxx"},    {"x.x..", 1, Clear, "....."},  {"x.x..", 1, Invert, ".x.xx"},
        {"x.x..", 1, Toggle, "xxx.."}, {"x.x..", 2, Toggle, "x...."}, {"", 0, All, ""},
        {"", 0, Invert, ""},           {"", 0, Toggle, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << c.command << " on '" << c.before << "'");
        ImageCatalogue catalogue = Catalogue(c.before, c.current);
        switch (c.command) {
        case All:
            SelectAll(catalogue);
            break;
        case Clear:
            ClearSelection(catalogue);
            break;
        case Invert:
            InvertSelection(catalogue);
            break;
        case Toggle:
            ToggleCurrentSelection(catalogue);
            break;
        }
        std::string after;
        // Runs to count and not to the size of entries, which also holds the blank entry behind
        // the pictures.
        for (int i = 0; i < catalogue.count; ++i)
            after += catalogue.entries[static_cast<size_t>(i)].selected ? 'x' : '.';
        EXPECT_EQ(after, c.after);
        // Selecting all sets every picture yet must leave this last entry at 0. The rows with ""
        // need it too: back() is valid there only because the blank entry exists without pictures.
        EXPECT_EQ(catalogue.entries.back().selected, 0);
        EXPECT_EQ(catalogue.current, c.current);
    }
}

} // namespace
