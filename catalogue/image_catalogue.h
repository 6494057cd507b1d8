#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/string_array.h"

// One picture and what the user decided about it.
struct ImageEntry {
    // Full path of the picture file; empty in a blank entry.
    std::string path;
    int selected = 0;
    // Degrees, not reduced to a range: each turn adds or subtracts 90.
    int rotation = 0;
    // The turn that shows the picture upright is still to come from its Exif Orientation (a picture
    // that no information file lists); see upright_turn.h.
    bool uprightPending = false;
    double pupil1[2] = {0.0, 0.0};
    double pupil2[2] = {0.0, 0.0};
    // Millimetres; 0 means none, and the "pd" setting stands in for it.
    double pd = 0.0;
    // At most NoteMaxBytes bytes.
    std::string note;
    // Local last-write time: DOS date in the high half, DOS time in the low half.
    std::uint32_t fileTime = 0;
    // Lines beginning with "/" that stood before the picture's line in its information file.
    StringArray comments;

    static constexpr size_t NoteMaxBytes = 31;

    void SetPath(const std::string& text) { path = text; }
    // Keeps the note within its 31 bytes without splitting a double-byte character.
    void SetNote(const std::string& text);
    // The picture's comment lines and its line of an information file.
    void WriteEntryLine(std::FILE* file) const;
};

// A run of entries for range-for loops.
template <typename Entry> struct EntryRange {
    Entry* first;
    Entry* last;
    Entry* begin() const { return first; }
    Entry* end() const { return last; }
};

// The pictures the main window works on, in ascending file-time order. entries always holds at least
// one blank entry behind the last picture, so the current entry can be read even when count is 0.
class ImageCatalogue {
public:
    ImageCatalogue();

    int count = 0;
    std::vector<ImageEntry> entries;
    int current = 0;

    void Clear();
    // Replaces the pictures by the given entries.
    void Fill(std::vector<ImageEntry> pictures);
    // Orders the pictures by fileTime with the exchange sort whose order of equal times users see.
    // current keeps its index.
    void SortByFileTime();

    // The entry at current (the blank entry of an empty catalogue).
    ImageEntry& CurrentEntry();
    const ImageEntry& CurrentEntry() const;
    // The current picture's path; null when the catalogue is empty.
    const std::string* CurrentPath() const;
    // Makes the first selected picture after current the current one; current stays when there is
    // none. Returns the index where the search stopped: the picture found, or count.
    int NextSelected();

    // The pictures alone, without the blank entry behind them.
    EntryRange<ImageEntry> Pictures() { return {entries.data(), entries.data() + count}; }
    EntryRange<const ImageEntry> Pictures() const { return {entries.data(), entries.data() + count}; }

    int SelectedCount() const;
    bool AnySelected() const;
    // How many selected pictures stand before index.
    int SelectedBefore(int index) const;

    // Takes the picture at index out (nothing for an index outside the pictures); the later ones move
    // up, so the one that followed becomes current, and when the last one went, the new last one.
    void RemoveEntry(int index);

    // 1 when the picture at index (the current one when index is negative) carries pupil marks, that
    // is when any of its four coordinates is not 0; else 0.
    int HasPupilMarks(int index) const;

private:
    size_t CurrentIndex() const;
};
