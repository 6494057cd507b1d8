#include "catalogue/image_catalogue.h"

#include <utility>

#include "catalogue/file_path.h"
#include "catalogue/path_string.h"

void ImageEntry::SetNote(const std::string& text) { note = CutToCharacterBoundary(text, NoteMaxBytes); }

ImageCatalogue::ImageCatalogue() : entries(1) {}

void ImageCatalogue::Clear() {
    // One blank entry stays, so that the current entry of an empty catalogue is always readable.
    entries.assign(1, ImageEntry());
    count = 0;
    current = 0;
}

void ImageCatalogue::Fill(FileList& paths) {
    Clear();
    count = paths.count();
    entries.resize(static_cast<size_t>(count) + 1);
    paths.Rewind();
    for (int i = 0; i < count; ++i)
        entries[static_cast<size_t>(i)].SetPath(*paths.Next());
}

void ImageCatalogue::Fill(std::vector<ImageEntry> pictures) {
    Clear();
    count = static_cast<int>(pictures.size());
    entries = std::move(pictures);
    entries.emplace_back();
}

void ImageCatalogue::ReadTimesAndSort() {
    for (int i = 0; i < count; ++i)
        FilePath(entries[i].path).FileTime(entries[i].fileTime);
    // Not a stable sort, and deliberately this one: the order it leaves equal times in is what users
    // have always seen.
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (entries[i].fileTime > entries[j].fileTime)
                std::swap(entries[i], entries[j]);
        }
    }
}

ImageEntry& ImageCatalogue::CurrentEntry() { return entries[CurrentIndex()]; }

const ImageEntry& ImageCatalogue::CurrentEntry() const { return entries[CurrentIndex()]; }

size_t ImageCatalogue::CurrentIndex() const {
    if (current < 0)
        return 0;
    const size_t index = static_cast<size_t>(current);
    return index < entries.size() ? index : entries.size() - 1;
}
