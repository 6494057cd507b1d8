#include "view/picture/empty_view.h"

EmptyView WhichEmptyView(const EmptyViewFacts& facts) {
    if (facts.pictureCount == 0) {
        switch (facts.origin.source) {
        case PictureSource::Card:
            // An empty card taken out leaves nothing to come back to: the user needs a card.
            return facts.origin.cardRemoved ? EmptyView::NoCard : EmptyView::CardWithoutPictures;
        case PictureSource::Folder:
            return EmptyView::FolderWithoutPictures;
        case PictureSource::NoCard:
            return EmptyView::NoCard;
        }
    }
    // The held picture may still be in memory, but the card it belongs to is gone.
    if (facts.origin.source == PictureSource::Card && facts.origin.cardRemoved)
        return EmptyView::CardRemoved;
    if (facts.pictureHeld || facts.decodePending)
        return EmptyView::None;
    return EmptyView::PictureNotShown;
}

std::string EmptyViewText(EmptyView view, const std::string& pictureName) {
    switch (view) {
    case EmptyView::None:
        return {};
    case EmptyView::NoCard:
        return "カードが見つかりません。\n"
               "カードを入れると、自動で画像を表示します。\n"
               "フォルダーの画像は「画像指定」で開けます。";
    case EmptyView::CardWithoutPictures:
        return "カードに画像がありません。\n"
               "画像のあるカードを入れてください。\n"
               "フォルダーの画像は「画像指定」で開けます。";
    case EmptyView::FolderWithoutPictures:
        return "このフォルダーには画像がありません。\n"
               "「画像指定」で別のフォルダーを選んでください。";
    case EmptyView::CardRemoved:
        return "カードが取り出されました。\n"
               "同じカードを入れ直すと、続きを表示します。";
    case EmptyView::PictureNotShown:
        return pictureName + "\n"
                             "この画像は表示できません。\n"
                             "（画像でないか、壊れています）";
    }
    return {};
}
