#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/image_catalogue.h"

namespace {

class CatalogueOrder : public ::testing::Test {
protected:
    // Fills the catalogue with the named pictures in the order they were found, each with its file
    // time; a negative minute stands for a time that could not be read, which leaves the time 0.
    void FillWith(const std::vector<std::pair<std::string, int>>& pictures) {
        std::vector<ImageEntry> entries;
        for (const auto& [name, minute] : pictures) {
            ImageEntry& entry = entries.emplace_back();
            entry.SetPath(name);
            entry.fileTime = minute < 0 ? 0 : static_cast<std::uint32_t>(minute) + 1;
        }
        catalogue.Fill(std::move(entries));
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < catalogue.count; ++i)
            names.push_back(catalogue.entries[i].path);
        return names;
    }

    ImageCatalogue catalogue;
};

TEST_F(CatalogueOrder, ExchangeSortLeavesEqualTimesInItsOwnOrder) {
    using V = std::vector<std::string>;
    const struct {
        std::vector<std::pair<std::string, int>> found;
        V expected;
    } cases[] = {
        {{{"A", 2}, {"B", 2}, {"C", 1}}, {"C", "B", "A"}},
        {{{"A", 2}, {"B", 1}, {"C", 1}}, {"B", "C", "A"}},
        {{{"A", 1}, {"B", 2}, {"C", 3}}, {"A", "B", "C"}},
        {{{"A", 3}, {"B", 2}, {"C", 1}, {"D", 0}}, {"D", "C", "B", "A"}},
        // A picture whose time could not be read keeps time 0 and comes first.
        {{{"A", 3}, {"B", -1}, {"C", 1}}, {"B", "C", "A"}},
        {{{"A", 5}}, {"A"}},
    };
    for (const auto& c : cases) {
        FillWith(c.found);
        catalogue.SortByFileTime();
        EXPECT_EQ(Names(), c.expected);
    }
}

TEST_F(CatalogueOrder, ManyEqualTimesEndInTheExchangeSortsOrder) {
    const std::vector<int> minutes = {3, 1, 3, 0, 2, 1, 3, 0, 2, 1, 0, 3};
    std::vector<std::pair<std::string, int>> found;
    for (size_t i = 0; i < minutes.size(); ++i)
        found.push_back({std::string(1, static_cast<char>('A' + i)), minutes[i]});
    FillWith(found);
    catalogue.SortByFileTime();
    // Worked out by hand with the exchange rule; a stable sort would give B, F, J for minute 1 and
    // A, C, G, L for minute 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"D", "H", "K", "B", "J", "F", "E", "I", "A", "G", "C", "L"}));
}

TEST_F(CatalogueOrder, WholeEntriesMoveWithTheirPictureAndCurrentStays) {
    FillWith({{"new.jpg", 9}, {"old.jpg", 1}});
    catalogue.entries[0].selected = 1;
    catalogue.entries[0].rotation = 90;
    catalogue.entries[0].SetNote("memo");
    catalogue.entries[0].comments.Add("/reviewed");
    catalogue.entries[0].pd = 63.5;
    catalogue.current = 1;
    catalogue.SortByFileTime();

    EXPECT_EQ(Names(), (std::vector<std::string>{"old.jpg", "new.jpg"}));
    const ImageEntry& moved = catalogue.entries[1];
    EXPECT_EQ(moved.selected, 1);
    EXPECT_EQ(moved.rotation, 90);
    EXPECT_EQ(moved.note, "memo");
    EXPECT_EQ(moved.comments.items, std::vector<std::string>{"/reviewed"});
    EXPECT_EQ(moved.pd, 63.5);
    EXPECT_LT(catalogue.entries[0].fileTime, moved.fileTime);
    EXPECT_EQ(catalogue.current, 1);
    // The blank entry stays behind the last picture.
    EXPECT_TRUE(catalogue.entries[2].path.empty());
}

TEST(Catalogue, HoldsABlankEntryBehindTheLastPicture) {
    ImageCatalogue catalogue;
    EXPECT_EQ(catalogue.count, 0);
    EXPECT_TRUE(catalogue.CurrentEntry().path.empty());

    std::vector<ImageEntry> pictures(2);
    pictures[0].SetPath("C:\\p\\a.jpg");
    pictures[1].SetPath("C:\\p\\b.jpg");
    catalogue.Fill(std::move(pictures));
    ASSERT_EQ(catalogue.count, 2);
    ASSERT_EQ(catalogue.entries.size(), 3u);
    EXPECT_EQ(catalogue.entries[0].path, "C:\\p\\a.jpg");
    EXPECT_EQ(catalogue.entries[1].path, "C:\\p\\b.jpg");
    EXPECT_TRUE(catalogue.entries[2].path.empty());
    EXPECT_EQ(catalogue.entries[2].pd, 0.0);

    catalogue.current = 1;
    catalogue.Clear();
    EXPECT_EQ(catalogue.count, 0);
    EXPECT_EQ(catalogue.current, 0);
    EXPECT_TRUE(catalogue.CurrentEntry().path.empty());
}

TEST(Catalogue, APictureCarriesPupilMarksWhenAnyOfItsFourCoordinatesIsNotZero) {
    const struct {
        double pupil1[2];
        double pupil2[2];
        int marked;
    } cases[] = {
        {{0.0, 0.0}, {0.0, 0.0}, 0},    {{0.1, 0.0}, {0.0, 0.0}, 1},  {{0.0, -0.1}, {0.0, 0.0}, 1},
        {{0.0, 0.0}, {1e-300, 0.0}, 1}, {{0.0, 0.0}, {0.0, -0.5}, 1}, {{-0.0, 0.0}, {0.0, -0.0}, 0},
    };
    for (const auto& c : cases) {
        std::vector<ImageEntry> entries(3);
        for (ImageEntry& entry : entries)
            entry.path = "C:\\p\\a.jpg";
        entries[1].pupil1[0] = c.pupil1[0];
        entries[1].pupil1[1] = c.pupil1[1];
        entries[1].pupil2[0] = c.pupil2[0];
        entries[1].pupil2[1] = c.pupil2[1];
        ImageCatalogue catalogue;
        catalogue.Fill(std::move(entries));
        catalogue.current = 1;
        EXPECT_EQ(catalogue.HasPupilMarks(1), c.marked) << c.pupil1[0] << "," << c.pupil1[1] << "," << c.pupil2[0];
        EXPECT_EQ(catalogue.HasPupilMarks(-1), c.marked);
        EXPECT_EQ(catalogue.HasPupilMarks(0), 0);
        // Past the pictures: the blank entry, or nothing at all.
        EXPECT_EQ(catalogue.HasPupilMarks(3), 0);
        EXPECT_EQ(catalogue.HasPupilMarks(100), 0);
    }
}

TEST(ImageEntry, KeepsANoteWithinItsBytesWithoutSplittingACharacter) {
    ImageEntry entry;
    const std::string thirty = "1234567890,234567890,234567890";
    entry.SetNote(thirty + "1");
    EXPECT_EQ(entry.note, thirty + "1");
    entry.SetNote(thirty + "12345");
    EXPECT_EQ(entry.note, thirty + "1");
    // 30 bytes and a double-byte character would need 32.
    entry.SetNote(std::string(30, 'x') + "表");
    EXPECT_EQ(entry.note, std::string(30, 'x'));
}

} // namespace
