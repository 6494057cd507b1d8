#include "catalogue/date_info_entries.h"

#include <algorithm>

#include "catalogue/path_string.h"

namespace {

void AddOnce(StringArray& lines, const std::string& line) {
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.Add(line);
}

} // namespace

std::vector<ImageEntry> MergeDateFolderEntries(std::vector<ImageEntry> former,
                                               const std::vector<const ImageEntry*>& filed) {
    std::vector<ImageEntry> merged = std::move(former);
    for (const ImageEntry* picture : filed) {
        const std::string name = LastComponent(picture->path, '\\');
        const auto isListedName = [&](const ImageEntry& entry) {
            return SamePathIgnoringCase(LastComponent(entry.path, '\\'), name, '\\');
        };
        const auto listed = std::find_if(merged.begin(), merged.end(), isListedName);
        if (listed == merged.end()) {
            merged.push_back(*picture);
            continue;
        }
        // A file written before names were merged may list the name more than once: one line stays,
        // with the comments of all of them.
        StringArray comments;
        for (auto entry = listed; entry != merged.end(); ++entry) {
            if (!isListedName(*entry))
                continue;
            for (const std::string& comment : entry->comments)
                AddOnce(comments, comment);
        }
        for (const std::string& comment : picture->comments)
            AddOnce(comments, comment);
        // The listed spelling of the name is the one the file keeps when it is copied over.
        const std::string listedName = LastComponent(listed->path, '\\');
        *listed = *picture;
        listed->path = listedName;
        listed->comments = comments;
        merged.erase(std::remove_if(listed + 1, merged.end(), isListedName), merged.end());
    }
    return merged;
}
