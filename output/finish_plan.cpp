#include "output/finish_plan.h"

int CountedPictures(const ImageCatalogue& catalogue) {
    int counted = 0;
    for (int i = 0; i < catalogue.count; ++i) {
        if (catalogue.entries[static_cast<size_t>(i)].selected && catalogue.HasPupilMarks(i))
            ++counted;
    }
    return counted;
}

void FollowMovedPictures(ImageCatalogue& catalogue, const std::vector<FileMove>& moves) {
    for (ImageEntry& entry : catalogue.Pictures()) {
        if (const FileMove* move = MoveOfFile(moves, entry.path))
            entry.path = move->to;
    }
}
