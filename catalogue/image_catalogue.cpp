#include "catalogue/image_catalogue.h"

#include <algorithm>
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

void ImageCatalogue::Fill(std::vector<ImageEntry> pictures) {
    Clear();
    count = static_cast<int>(pictures.size());
    entries = std::move(pictures);
    entries.emplace_back();
}

namespace {

// The order the exchange sort below leaves: equal times end in its own order, which users know.
void ExchangeSort(std::vector<std::uint32_t>& times, std::vector<size_t>& places) {
    for (size_t i = 0; i + 1 < times.size(); ++i) {
        for (size_t j = i + 1; j < times.size(); ++j) {
            if (times[i] > times[j]) {
                std::swap(times[i], times[j]);
                std::swap(places[i], places[j]);
            }
        }
    }
}

} // namespace

void ImageCatalogue::SortByFileTime() {
    // Not a stable sort, and deliberately this one: the order it leaves equal times in is what users
    // have always seen. It runs on the times alone, beside the places they came from, and moves each
    // entry once at the end, which leaves the same order as exchanging the entries themselves.
    const size_t n = static_cast<size_t>(count);
    std::vector<std::uint32_t> times(n);
    std::vector<size_t> places(n);
    for (size_t i = 0; i < n; ++i) {
        times[i] = entries[i].fileTime;
        places[i] = i;
    }
    // Only equal times can end in more than one order. Without them there is just the ascending one,
    // which a sort in n log n steps finds; the exchange sort on a card of 10,000 takes as long as the scan.
    std::sort(places.begin(), places.end(), [&](size_t a, size_t b) { return times[a] < times[b]; });
    bool equalTimes = false;
    for (size_t i = 1; i < n && !equalTimes; ++i)
        equalTimes = times[places[i - 1]] == times[places[i]];
    if (equalTimes) {
        for (size_t i = 0; i < n; ++i)
            places[i] = i;
        ExchangeSort(times, places);
    }
    std::vector<ImageEntry> sorted;
    sorted.reserve(entries.size());
    for (const size_t place : places)
        sorted.push_back(std::move(entries[place]));
    for (size_t i = n; i < entries.size(); ++i)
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
