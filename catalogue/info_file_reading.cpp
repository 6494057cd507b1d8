#include "catalogue/info_file.h"

#include <string_view>

#include "catalogue/file_path.h"
#include "catalogue/info_file_format.h"
#include "catalogue/path_string.h"
#include "platform/file_stream.h"
#include "text/ascii_text.h"

std::vector<ImageEntry> ReadInfoFile(const std::string& filePath, const std::string* folder) {
    std::vector<ImageEntry> pictures;
    std::string contents;
    if (!platform::ReadWholeFile(filePath, contents))
        return pictures;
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
        bool accepted = info_file::ParseEntryLine(line, fields);
        if (accepted && folder) {
            path = *folder;
            AppendComponent(path, fields.name, '\\');
            accepted = FilePath(path).Exists();
        } else if (accepted) {
            path = fields.name;
        }
        if (!accepted) {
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
