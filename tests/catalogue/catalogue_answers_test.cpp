#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/image_catalogue.h"

namespace {

// A catalogue of pictures named "A", "B", ... in that order.
ImageCatalogue Named(size_t pictures) {
    std::vector<ImageEntry> entries(pictures);
    for (size_t i = 0; i < pictures; ++i)
        entries[i].SetPath(std::string(1, static_cast<char>('A' + i)));
    ImageCatalogue catalogue;
    catalogue.Fill(std::move(entries));
    return catalogue;
}

std::string Names(const ImageCatalogue& catalogue) {
    std::string names;
    for (const ImageEntry& entry : catalogue.Pictures())
        names += entry.path;
    return names;
}

TEST(CatalogueSort, EqualTimesEndInTheExchangeSortsOrder) {
    const struct {
        std::vector<std::uint32_t> times;
        const char* expected;
    } cases[] = {
        {{2, 2, 1}, "CBA"},
        {{2, 1, 1}, "BCA"},
        {{1, 2, 3}, "ABC"},
        {{3, 2, 1, 0}, "DCBA"},
        {{5}, "A"},
        {{}, ""},
        // Worked out by hand with the exchange rule; a stable sort would give B, F, J for time 1 and
        // A, C, G, L for time 3.
        {{3, 1, 3, 0, 2, 1, 3, 0, 2, 1, 0, 3}, "DHKBJFEIAGCL"},
        // Times compare as unsigned: a DOS date of 2100 lies after one of 1990.
        {{0x80000000u, 0x14000000u}, "BA"},
    };
    for (const auto& c : cases) {
        ImageCatalogue catalogue = Named(c.times.size());
        for (size_t i = 0; i < c.times.size(); ++i)
            catalogue.entries[i].fileTime = c.times[i];
        catalogue.current = 1;
        catalogue.SortByFileTime();
        EXPECT_EQ(Names(catalogue), c.expected);
        EXPECT_EQ(catalogue.current, 1);
        EXPECT_TRUE(catalogue.entries.back().path.empty());
        EXPECT_EQ(catalogue.entries.size(), c.times.size() + 1);
    }
}

// Cards of hundreds of pictures with runs of equal times, in every kind of order: the order must be the
// one exchanging whole entries pair by pair leaves, as it always was.
TEST(CatalogueSort, ManyPicturesEndAsExchangingEachPairLeavesThem) {
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    const struct {
        const char* name;
        size_t pictures;
        std::function<std::uint32_t(size_t)> time;
    } cases[] = {
        {"few distinct times", 700, [&](size_t) { return next() >> 29; }},
        {"many distinct times", 700, [&](size_t) { return next() >> 8; }},
        {"ascending in bursts", 500, [](size_t i) { return static_cast<std::uint32_t>(i / 7); }},
        {"descending", 300, [](size_t i) { return static_cast<std::uint32_t>(1000 - i / 3); }},
        {"unsigned extremes", 200, [&](size_t) { return (next() & 0x80000000u) | (next() >> 30); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::uint32_t, size_t>> expected;
        ImageCatalogue catalogue;
        std::vector<ImageEntry> entries(c.pictures);
        for (size_t i = 0; i < c.pictures; ++i) {
            entries[i].fileTime = c.time(i);
            entries[i].SetPath(std::to_string(i));
            expected.emplace_back(entries[i].fileTime, i);
        }
        for (size_t i = 0; i + 1 < expected.size(); ++i) {
            for (size_t j = i + 1; j < expected.size(); ++j) {
                if (expected[i].first > expected[j].first)
                    std::swap(expected[i], expected[j]);
            }
        }
        catalogue.Fill(std::move(entries));
        catalogue.SortByFileTime();
        std::vector<std::string> sortedPaths;
        std::vector<std::string> expectedPaths;
        for (size_t i = 0; i < c.pictures; ++i) {
            sortedPaths.push_back(catalogue.entries[i].path);
            expectedPaths.push_back(std::to_string(expected[i].second));
        }
        EXPECT_EQ(sortedPaths, expectedPaths);
    }
}

TEST(CatalogueAnswers, CountsTheSelectedPicturesWithoutTheBlankEntry) {
    const struct {
        std::vector<int> selected;
        int index;
        int before;
        int count;
    } cases[] = {
        {{}, 0, 0, 0},
        {{0, 0, 0}, 2, 0, 0},
        {{1, 0, 1}, 0, 0, 2},
        {{1, 0, 1}, 2, 1, 2},
        {{1, 0, 1}, 3, 2, 2},
        {{0, 1, 1, 0, 1}, 4, 2, 3},
        // Any non-zero value from an edited information file counts as selected.
        {{-1, 2}, 2, 2, 2},
    };
    for (const auto& c : cases) {
        ImageCatalogue catalogue = Named(c.selected.size());
        for (size_t i = 0; i < c.selected.size(); ++i)
            catalogue.entries[i].selected = c.selected[i];
        // The blank entry is never counted, whatever it holds.
        catalogue.entries.back().selected = 1;
        EXPECT_EQ(catalogue.SelectedBefore(c.index), c.before) << c.index;
        EXPECT_EQ(catalogue.SelectedCount(), c.count);
        EXPECT_EQ(catalogue.AnySelected(), c.count != 0);
    }
}

TEST(CatalogueAnswers, RemovingAPictureKeepsTheCurrentPlaceAndOneMoreBlankEntry) {
    const struct {
        int pictures;
        int current;
        int removed;
        const char* left;
        int currentAfter;
    } cases[] = {
        {5, 4, 4, "ABCD", 3},
        {5, 2, 2, "ABDE", 2},
        {5, 3, 0, "BCDE", 3},
        {1, 0, 0, "", 0},
        {3, 1, 3, "ABC", 1},
        {3, 1, -1, "ABC", 1},
    };
    for (const auto& c : cases) {
        ImageCatalogue catalogue = Named(static_cast<size_t>(c.pictures));
        catalogue.current = c.current;
        const size_t length = catalogue.entries.size();
        catalogue.RemoveEntry(c.removed);
        EXPECT_EQ(Names(catalogue), c.left) << c.removed;
        EXPECT_EQ(catalogue.current, c.currentAfter) << c.removed;
        EXPECT_EQ(catalogue.entries.size(), length);
        for (size_t i = static_cast<size_t>(catalogue.count); i < catalogue.entries.size(); ++i)
            EXPECT_TRUE(catalogue.entries[i].path.empty());
    }
}

} // namespace
