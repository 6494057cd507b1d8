/*
 * Builds small catalogues from lists of selection flags and compares the texts made from them. The
 * position counts from 1, except for 0/0 without pictures; the selection shows a total, or a place
 * and a total when only selected pictures are shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/browsing/status_text.h"

namespace {

// selected holds one flag per picture, so its length is also the total in position.
struct StatusCase {
    std::vector<int> selected;
    int current;
    int showSelectedOnly;
    const char* position;
    const char* selection;
};

// At index 2 of {1, 0, 1, 1} one selected picture lies before the current one, which makes it 2 of
// 3, while its position is 3 of 4.
TEST(StatusTexts, TellThePlaceAndTheSelection) {
    const StatusCase cases[] = {
        {{}, 0, 0, "0/0", "選択: 0"},
        {{}, 0, 1, "0/0", "選択: 1/0"},
        {{0, 0, 0}, 0, 0, "1/3", "選択: 0"},
        {{1, 0, 1, 1}, 3, 0, "4/4", "選択: 3"},
        // The second of three selected pictures.
        {{1, 0, 1, 1}, 2, 1, "3/4", "選択: 2/3"},
        {{1, 0, 1, 1}, 0, 1, "1/4", "選択: 1/3"},
        {{1, 0, 1, 1}, 3, 1, "4/4", "選択: 3/3"},
        // A current picture that is not selected itself counts the selected ones before it, plus one.
        {{1, 0, 1, 1}, 1, 1, "2/4", "選択: 2/3"},
        {{0, 0}, 1, 1, "2/2", "選択: 1/0"},
    };
    for (const StatusCase& c : cases) {
        ImageCatalogue catalogue;
        std::vector<ImageEntry> pictures(c.selected.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            pictures[i].SetPath("C:\\p\\" + std::to_string(i) + ".jpg");
            pictures[i].selected = c.selected[i];
        }
        catalogue.Fill(pictures);
        catalogue.current = c.current;
        SCOPED_TRACE(std::string(c.position) + " " + c.selection);
        EXPECT_EQ(PositionText(catalogue), c.position);
        EXPECT_EQ(SelectionText(catalogue, c.showSelectedOnly), c.selection);
    }
}

// The decimal is rounded, not cut off (61.26 gives 61.3), and is kept when it is zero.
TEST(StatusTexts, DistanceHasOneDecimal) {
    const struct {
        double pd;
        const char* text;
    } cases[] = {{63.5, "63.5"}, {58.0, "58.0"}, {61.24, "61.2"}, {61.26, "61.3"}, {-2.0, "-2.0"}, {1234.56, "1234.6"}};
    for (const auto& c : cases)
        EXPECT_EQ(DistanceText(c.pd), c.text) << c.pd;
}

} // namespace
