#include "catalogue/info_file_text.h"

#include <cstdio>

#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "text/ascii_text.h"

std::string EntryLineText(const ImageEntry& entry) {
    std::string text;
    for (const std::string& comment : entry.comments)
        text += comment + info_file::LineEnd;
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, ",%d,%d,", entry.rotation, entry.selected);
    return text + LastComponent(entry.path, '\\') + numbers + entry.note + info_file::LineEnd;
}

std::string InfoFileText(const std::vector<ImageEntry>& entries) {
    std::string text =
        std::string(info_file::Header) + info_file::LineEnd + std::to_string(entries.size()) + info_file::LineEnd;
    for (const ImageEntry& entry : entries)
        text += EntryLineText(entry);
    return text;
}

std::vector<ImageEntry>
ParseInfoFileText(std::string_view contents,
                  const std::function<bool(const std::string& name, std::string& path)>& placeName) {
    std::vector<ImageEntry> pictures;
    info_file::LineCursor lines(contents);
    std::string_view line;
    // The header and any other comment lines before the count belong to no picture.
    bool haveCount = false;
    while (lines.Next(line)) {
        if (!info_file::IsCommentLine(line)) {
            haveCount = true;
            break;
        }
    }
    // The count only ends the reading; the entries are not made in advance, so an absurd count
    // cannot ask for more memory than the accepted lines need.
    const int expected = haveCount ? text::LeadingInteger(line, text::IntegerSyntax::CDecimal) : 0;
    if (expected <= 0)
        return pictures;

    StringArray pendingComments;
    while (static_cast<int>(pictures.size()) < expected && lines.Next(line)) {
        if (info_file::IsCommentLine(line)) {
            pendingComments.Add(std::string(line));
            continue;
        }
        info_file::EntryLine fields;
        std::string path;
        if (!info_file::ParseEntryLine(line, fields) || !placeName(fields.name, path)) {
            // Comments belong to the line after them; a rejected line takes its comments with it.
            pendingComments.Clear();
            continue;
        }
        ImageEntry& entry = pictures.emplace_back();
        entry.SetPath(path);
        entry.rotation = fields.rotation;
        entry.selected = fields.selected;
        entry.SetNote(fields.note);
        entry.comments = std::move(pendingComments);
        pendingComments.Clear();
    }
    return pictures;
}
