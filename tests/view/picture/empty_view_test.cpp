/*
 * Checks what the view says when it has no picture to draw, in three stages that share no state.
 * Rows of facts about the picture's source, count and decoding go through WhichEmptyView, which
 * must pick one case for each. EmptyViewText then has to turn the cases into texts that differ
 * from one another. The window caption is tested apart from these, on a catalogue that is filled
 * and emptied again.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "view/browsing/status_text.h"
#include "view/picture/empty_view.h"

namespace {

TEST(EmptyView, SaysWhyThereIsNoPicture) {
    const PictureOrigin noCard{};
    const PictureOrigin card{PictureSource::Card, "M:\\", false};
    // Differs from card only in the last flag. With no pictures that flag turns the answer into
    // NoCard; with three it gives CardRemoved, whether or not a picture is held.
    const PictureOrigin cardRemoved{PictureSource::Card, "M:\\", true};
    const PictureOrigin folder{PictureSource::Folder, "", false};
    const struct {
        const char* name;
        PictureOrigin origin;
        int count;
        bool held;
        // Decides between two rows alike in all else: three pictures and none held give
        // PictureNotShown when this is false, None when it is true.
        bool pending;
        EmptyView expected;
    } cases[] = {
        {"no card found", noCard, 0, false, false, EmptyView::NoCard},
        {"a card without pictures", card, 0, false, false, EmptyView::CardWithoutPictures},
        {"a card without pictures pulled out", cardRemoved, 0, false, false, EmptyView::NoCard},
        {"a folder without pictures", folder, 0, false, false, EmptyView::FolderWithoutPictures},
        {"a picture of the card shown", card, 3, true, false, EmptyView::None},
        {"a picture of a folder shown", folder, 3, true, false, EmptyView::None},
        {"a picture that cannot be shown", card, 3, false, false, EmptyView::PictureNotShown},
        {"one of a folder", folder, 3, false, false, EmptyView::PictureNotShown},
        // A run of steps shows what is ready and decodes when it stops: no failure yet.
        {"a decode that waits for the steps to stop", card, 3, false, true, EmptyView::None},
        // The picture may still be held in memory, but its card is gone.
        {"the card pulled out", cardRemoved, 3, true, false, EmptyView::CardRemoved},
        {"the card pulled out, picture not held", cardRemoved, 3, false, false, EmptyView::CardRemoved},
    };
    for (const auto& c : cases) {
        EmptyViewFacts facts;
        facts.origin = c.origin;
        facts.pictureCount = c.count;
        facts.pictureHeld = c.held;
        facts.decodePending = c.pending;
        EXPECT_EQ(WhichEmptyView(facts), c.expected) << c.name;
    }
}

TEST(EmptyView, EachCaseHasItsOwnTextAndNamesThePictureThatCannotBeShown) {
    EXPECT_EQ(EmptyViewText(EmptyView::None, "IMG_0001.JPG"), "");
    const struct {
        EmptyView view;
        const char* firstLine;
        // The next step the text tells the user.
        const char* step;
    } cases[] = {
        {EmptyView::NoCard, "カードが見つかりません。", "「画像指定」"},
        {EmptyView::CardWithoutPictures, "カードに画像がありません。", "「画像指定」"},
        {EmptyView::FolderWithoutPictures, "このフォルダーには画像がありません。", "「画像指定」"},
        {EmptyView::CardRemoved, "カードが取り出されました。", "同じカードを入れ直す"},
        {EmptyView::PictureNotShown, "IMG_0004.JPG", "この画像は表示できません。"},
    };
    // A set drops duplicates, so its size matches the table's only if no two cases share a text.
    std::set<std::string> texts;
    for (const auto& c : cases) {
        const std::string text = EmptyViewText(c.view, "IMG_0004.JPG");
        // For a text without a line break, find gives npos and substr returns the whole text, so
        // the comparison still holds.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine) << text;
        EXPECT_NE(text.find(c.step), std::string::npos) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), std::size(cases));
    // Only the picture's own text names it.
    EXPECT_EQ(EmptyViewText(EmptyView::NoCard, "IMG_0004.JPG").find("IMG_0004.JPG"), std::string::npos);
}

TEST(EmptyView, CaptionIsThePathOrTheProgramsName) {
    ImageCatalogue catalogue;
    EXPECT_EQ(CaptionText(catalogue), "画像ローダー");
    std::vector<ImageEntry> pictures(2);
    pictures[0].path = "M:\\dcim\\100A\\1.jpg";
    pictures[1].path = "M:\\dcim\\100A\\2.jpg";
    catalogue.Fill(pictures);
    catalogue.current = 1;
    EXPECT_EQ(CaptionText(catalogue), "M:\\dcim\\100A\\2.jpg");
    // The higher index goes first, so that index 0 still names the remaining picture. Once both
    // are gone, the caption must fall back to the program's name, as before Fill.
    catalogue.RemoveEntry(1);
    catalogue.RemoveEntry(0);
    EXPECT_EQ(CaptionText(catalogue), "画像ローダー");
}

} // namespace
