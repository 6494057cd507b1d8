#include "catalogue/image_catalogue.h"

#include <utility>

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

void ImageCatalogue::SortByFileTime() {
    // Not a stable sort, and deliberately this one: the order it leaves equal times in is what users
    // have always seen. It runs on small keys and moves each entry once at the end, which leaves the
    // same order as exchanging the entries themselves at a fraction of the memory traffic.
    struct SortKey {
        std::uint32_t fileTime;
        size_t index;
    };
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        keys.push_back({entries[static_cast<size_t>(i)].fileTime, static_cast<size_t>(i)});
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        for (size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i].fileTime > keys[j].fileTime)
                std::swap(keys[i], keys[j]);
        }
    }
    std::vector<ImageEntry> sorted;
    sorted.reserve(entries.size());
    for (const SortKey& key : keys)
        sorted.push_back(std::move(entries[key.index]));
    for (size_t i = keys.size(); i < entries.size(); ++i)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

int ImageCatalogue::SelectedCount() const { return SelectedBefore(count); }

bool ImageCatalogue::AnySelected() const { return SelectedCount() != 0; }

int ImageCatalogue::SelectedBefore(int index) const {
    int selected = 0;
    for (int i = 0; i < count && i < index; ++i) {
        if (entries[static_cast<size_t>(i)].selected)
            ++selected;
    }
    return selected;
}

void ImageCatalogue::RemoveEntry(int index) {
    if (index < 0 || index >= count)
        return;
    entries.erase(entries.begin() + index);
    // The array keeps its length: one more blank entry behind the last picture.
    entries.emplace_back();
    --count;
    if (current >= count)
        current = count > 0 ? count - 1 : 0;
}

ImageEntry& ImageCatalogue::CurrentEntry() { return entries[CurrentIndex()]; }

const ImageEntry& ImageCatalogue::CurrentEntry() const { return entries[CurrentIndex()]; }

const std::string* ImageCatalogue::CurrentPath() const { return count == 0 ? nullptr : &CurrentEntry().path; }

int ImageCatalogue::NextSelected() {
    int index = current < 0 ? 0 : current + 1;
    while (index < count && !entries[static_cast<size_t>(index)].selected)
        ++index;
    if (index >= count)
        return count;
    current = index;
    return index;
}

int ImageCatalogue::HasPupilMarks(int index) const {
    if (index >= count)
        return 0;
    const ImageEntry& entry = index < 0 ? CurrentEntry() : entries[static_cast<size_t>(index)];
    return entry.pupil1[0] != 0.0 || entry.pupil1[1] != 0.0 || entry.pupil2[0] != 0.0 || entry.pupil2[1] != 0.0;
}

size_t ImageCatalogue::CurrentIndex() const {
    if (current < 0)
        return 0;
    const size_t index = static_cast<size_t>(current);
    return index < entries.size() ? index : entries.size() - 1;
}
