#include "exif/tag_table.h"

#include <algorithm>

void TagTable::Register(std::int32_t tag) {
    if (Find(tag))
        return;
    keys.push_back(tag);
    entries.push_back(TagEntry{});
}

void TagTable::Store(const TagEntry& entry) {
    const auto key = std::find(keys.begin(), keys.end(), entry.tag);
    if (key != keys.end()) {
        entries[static_cast<std::size_t>(key - keys.begin())] = entry;
        return;
    }
    keys.push_back(entry.tag);
    entries.push_back(entry);
}

const TagEntry* TagTable::Find(std::int32_t tag) const {
    const auto key = std::find(keys.begin(), keys.end(), tag);
    if (key == keys.end())
        return nullptr;
    return &entries[static_cast<std::size_t>(key - keys.begin())];
}
