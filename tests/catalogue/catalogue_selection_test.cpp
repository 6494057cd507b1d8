#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

namespace {

ImageCatalogue CatalogueOf(const std::vector<int>& selected) {
    std::vector<ImageEntry> pictures;
    for (size_t i = 0; i < selected.size(); ++i) {
        ImageEntry entry;
        entry.path = "C:\\p\\" + std::to_string(i) + ".jpg";
        entry.selected = selected[i];
        pictures.push_back(entry);
    }
    ImageCatalogue catalogue;
    catalogue.Fill(pictures);
    return catalogue;
}

TEST(NextSelected, MovesToTheNextSelectedPictureOrStays) {
    const struct {
        std::vector<int> selected;
        int current;
        int stoppedAt;
        int currentAfter;
    } cases[] = {
        {{0, 1, 0, 1}, 0, 1, 1},
        {{0, 1, 0, 1}, 1, 3, 3},
        {{0, 1, 0, 1}, 3, 4, 3},
        {{1, 1}, 0, 1, 1},
        {{0, 0, 0}, 1, 3, 1},
        {{}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ImageCatalogue catalogue = CatalogueOf(c.selected);
        catalogue.current = c.current;
        EXPECT_EQ(catalogue.NextSelected(), c.stoppedAt) << c.current;
        EXPECT_EQ(catalogue.current, c.currentAfter) << c.current;
    }
}

TEST(CurrentPath, IsTheCurrentPicturesPathOrNone) {
    ImageCatalogue empty;
    EXPECT_EQ(empty.CurrentPath(), nullptr);
    ImageCatalogue catalogue = CatalogueOf({0, 1});
    catalogue.current = 1;
    ASSERT_NE(catalogue.CurrentPath(), nullptr);
    EXPECT_EQ(*catalogue.CurrentPath(), "C:\\p\\1.jpg");
}

} // namespace
