#include <cstdint>
#include <string_view>

#include "catalogue/info_file_format.h"
#include "input_file.h"
#include "text/ascii_text.h"

// An information file's text line by line, as the reader takes it apart: comment lines, the count,
// and entry lines whose names may become paths the program copies or deletes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    info_file::LineCursor lines(text);
    std::string_view line;
    std::size_t consumed = 0;
    while (lines.Next(line)) {
        fuzz::Expect(line.size() <= info_file::MaxLineBytes, "a line holds at most 1023 bytes");
        fuzz::Expect(line.find('\n') == std::string_view::npos, "a line holds no line end");
        fuzz::Expect(line.data() >= text.data() + consumed && line.data() + line.size() <= text.data() + size,
                     "the lines are pieces of the text, in order");
        consumed = static_cast<std::size_t>(line.data() - text.data()) + line.size();
        if (info_file::IsCommentLine(line))
            continue;
        text::LeadingInteger(line, text::IntegerSyntax::CDecimal);
        info_file::EntryLine entry;
        if (info_file::ParseEntryLine(line, entry)) {
            fuzz::Expect(info_file::IsPlainFileName(entry.name) && entry.name.find(',') == std::string::npos,
                         "an accepted name is a plain file name");
            fuzz::Expect(line.substr(line.size() - entry.note.size()) == entry.note, "the note ends the line");
        }
    }
    return 0;
}
