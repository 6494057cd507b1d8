#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/card_presence.h"

namespace {

const PictureOrigin NoCard{};
const PictureOrigin CardInM{PictureSource::Card, "M:\\", false};
const PictureOrigin CardPulledFromM{PictureSource::Card, "M:\\", true};
const PictureOrigin Folder{PictureSource::Folder, "", false};

TEST(CardPresence, UnitMaskNamesDrivesFromBitZeroForA) {
    const struct {
        std::uint32_t mask;
        const char* letters;
    } cases[] = {
        {0, ""},
        {1u << 0, "A"},
        {1u << 12, "M"},
        {(1u << 1) | (1u << 12) | (1u << 13), "BMN"},
        {1u << 25, "Z"},
        // Bits past Z: no drive.
        {(1u << 26) | (1u << 31), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveLettersOfUnitMask(c.mask), c.letters) << c.mask;
}

TEST(CardPresence, AVolumeGoingAwayConcernsOnlyTheCardThePicturesCameFrom) {
    const struct {
        const char* name;
        PictureOrigin origin;
        const char* letters;
        bool pulledOut;
    } cases[] = {
        {"its drive", CardInM, "M", true},
        {"its drive among others", CardInM, "BMN", true},
        {"another drive", CardInM, "N", false},
        {"no drive", CardInM, "", false},
        {"root spelled in lower case", {PictureSource::Card, "m:\\", false}, "M", true},
        {"pictures of a folder", Folder, "M", false},
        {"no card", NoCard, "M", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardPulledOut(c.origin, c.letters), c.pulledOut) << c.name;
}

TEST(CardPresence, ACardPutInReplacesOnlyPicturesOfAGoneCardThatHoldNoWork) {
    const struct {
        const char* name;
        PictureOrigin origin;
        int count;
        CardArrivalFacts facts;
        CardArrival expected;
    } cases[] = {
        // facts: camera card, same drive, same files, user work (, busy).
        {"no pictures, no card before", NoCard, 0, {true, false, false, false}, CardArrival::Load},
        {"no pictures in a picked folder", Folder, 0, {true, false, false, false}, CardArrival::Load},
        {"an empty card still in", CardInM, 0, {true, false, false, false}, CardArrival::Load},
        {"no pictures, not a camera card", NoCard, 0, {false, false, false, false}, CardArrival::Ignore},
        {"pictures of a card still in", CardInM, 5, {true, false, false, false}, CardArrival::Ignore},
        {"pictures of a folder", Folder, 5, {true, false, false, false}, CardArrival::Ignore},
        {"the same card back", CardPulledFromM, 5, {true, true, true, false}, CardArrival::ShowAgain},
        {"the same card back, with work", CardPulledFromM, 5, {true, true, true, true}, CardArrival::ShowAgain},
        {"other files in the same drive", CardPulledFromM, 5, {true, true, false, false}, CardArrival::Load},
        {"other files in the same drive, with work",
         CardPulledFromM,
         5,
         {true, true, false, true},
         CardArrival::Ignore},
        {"another card", CardPulledFromM, 5, {true, false, false, false}, CardArrival::Load},
        {"another card, with work", CardPulledFromM, 5, {true, false, false, true}, CardArrival::Ignore},
        {"a drive without dcim", CardPulledFromM, 5, {false, true, false, false}, CardArrival::Ignore},
        // A command still running keeps its pictures; only the same card may come back under it.
        {"no pictures, busy", NoCard, 0, {true, false, false, false, true}, CardArrival::Ignore},
        {"another card, busy", CardPulledFromM, 5, {true, false, false, false, true}, CardArrival::Ignore},
        {"the same card back, busy", CardPulledFromM, 5, {true, true, true, false, true}, CardArrival::ShowAgain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecideCardArrival(c.origin, c.count, c.facts), c.expected) << c.name;
}

ImageEntry Picture(const char* path, std::uint32_t fileTime) {
    ImageEntry entry;
    entry.path = path;
    entry.fileTime = fileTime;
    return entry;
}

TEST(CardPresence, WorkIsASelectionOrAPupilMark) {
    const struct {
        const char* name;
        int selected;
        double pupil1x;
        double pupil2y;
        bool work;
    } cases[] = {
        {"untouched", 0, 0.0, 0.0, false},
        {"selected", 1, 0.0, 0.0, true},
        {"first pupil marked", 0, 0.1, 0.0, true},
        {"second pupil marked", 0, 0.0, -0.2, true},
    };
    for (const auto& c : cases) {
        std::vector<ImageEntry> pictures{Picture("M:\\dcim\\100A\\1.jpg", 1), Picture("M:\\dcim\\100A\\2.jpg", 2)};
        pictures[1].selected = c.selected;
        pictures[1].pupil1[0] = c.pupil1x;
        pictures[1].pupil2[1] = c.pupil2y;
        ImageCatalogue catalogue;
        catalogue.Fill(pictures);
        EXPECT_EQ(HoldsUserWork(catalogue), c.work) << c.name;
    }
    EXPECT_FALSE(HoldsUserWork(ImageCatalogue()));
}

TEST(CardPresence, SameFilesAreTheSamePathsAndTimesInAnyOrder) {
    const std::vector<ImageEntry> held{Picture("M:\\dcim\\100A\\1.jpg", 10), Picture("M:\\dcim\\101A\\2.jpg", 5)};
    const struct {
        const char* name;
        std::vector<ImageEntry> found;
        bool same;
    } cases[] = {
        {"same order", {Picture("M:\\dcim\\100A\\1.jpg", 10), Picture("M:\\dcim\\101A\\2.jpg", 5)}, true},
        {"other order", {Picture("M:\\dcim\\101A\\2.jpg", 5), Picture("M:\\dcim\\100A\\1.jpg", 10)}, true},
        {"a file rewritten", {Picture("M:\\dcim\\100A\\1.jpg", 11), Picture("M:\\dcim\\101A\\2.jpg", 5)}, false},
        {"a file more",
         {Picture("M:\\dcim\\100A\\1.jpg", 10), Picture("M:\\dcim\\101A\\2.jpg", 5),
          Picture("M:\\dcim\\101A\\3.jpg", 6)},
         false},
        {"a file less", {Picture("M:\\dcim\\100A\\1.jpg", 10)}, false},
        {"another name", {Picture("M:\\dcim\\100A\\1.jpg", 10), Picture("M:\\dcim\\101A\\9.jpg", 5)}, false},
        {"nothing", {}, false},
    };
    ImageCatalogue catalogue;
    catalogue.Fill(held);
    for (const auto& c : cases)
        EXPECT_EQ(SamePictureFiles(catalogue, c.found), c.same) << c.name;
    EXPECT_TRUE(SamePictureFiles(ImageCatalogue(), {}));
}

} // namespace
