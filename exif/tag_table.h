#pragma once

#include <cstdint>
#include <vector>

// One IFD entry as the reader keeps it. tag 0 means that the tag is registered but the file did not
// supply it.
struct TagEntry {
    std::int32_t tag = 0;
    std::int32_t type = 0;
    // Never negative in a stored entry.
    std::int32_t count = 0;
    // TIFF-relative offset of the first value byte: the entry's own value field for values of at
    // most 4 bytes, otherwise the offset that field holds.
    std::int32_t valuePosition = 0;
};

// The entries of one or more IFDs, one per tag number, in the order they were first met. Every tag
// the reader will look up is registered as absent beforehand, so that a lookup of a tag the file
// lacks finds an absent entry; a tag met again replaces what was stored for it.
class TagTable {
public:
    void Register(std::int32_t tag);
    void Store(const TagEntry& entry);
    // The entry for tag, or null when the tag was neither registered nor met.
    const TagEntry* Find(std::int32_t tag) const;
    std::size_t Size() const { return keys.size(); }

private:
    // Kept apart from the entries because an absent entry's own tag field is 0.
    std::vector<std::int32_t> keys;
    std::vector<TagEntry> entries;
};
