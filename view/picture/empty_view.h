#pragma once

#include <string>

#include "catalogue/card_presence.h"

// What the picture frame says when it has no picture to show: why, and what the user does next.
enum class EmptyView {
    // A picture is shown: no text.
    None,
    NoCard,
    CardWithoutPictures,
    FolderWithoutPictures,
    CardRemoved,
    // The current file is no picture or is damaged.
    PictureNotShown,
};

struct EmptyViewFacts {
    PictureOrigin origin;
    int pictureCount = 0;
    // The holder has the current picture.
    bool pictureHeld = false;
    // The current picture waits for its decode until a run of steps stops: not a failure.
    bool decodePending = false;
};

EmptyView WhichEmptyView(const EmptyViewFacts& facts);

// The frame's text for view, lines separated by "\n"; pictureName (the file's name) goes into the
// text of a picture that cannot be shown. Empty for EmptyView::None.
std::string EmptyViewText(EmptyView view, const std::string& pictureName);
