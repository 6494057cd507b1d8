#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text of an image loader information file: a header, the number of entry lines, then per picture
// its comment lines (beginning with "/") and its line "name,rotation,selected,note". Code page 932,
// lines written with CR LF and read up to LF with or without a CR before it.
namespace info_file {

inline constexpr const char* FileName = "_imageloader.txt";
inline constexpr const char* Header = "// image loader information file";
inline constexpr const char* LineEnd = "\r\n";
// Longer lines go on as lines of their own, as a fixed line buffer has always read them.
inline constexpr size_t MaxLineBytes = 1023;

// Hands out the lines of a file's contents one at a time, without their line ends.
class LineCursor {
public:
    explicit LineCursor(std::string_view fileContents) : text(fileContents) {}
    // false once the contents are used up.
    bool Next(std::string_view& line);

private:
    std::string_view text;
    size_t offset = 0;
};

bool IsCommentLine(std::string_view line);

// The numbers of the file (the count, a rotation, a selection) are read as the C library reads a
// leading decimal integer: text::LeadingInteger with text::IntegerSyntax::CDecimal.

// A name that stays inside its folder: not empty, not "." or "..", without "\\", "/", ":" or a control
// character, and no device name such as "NUL" or "com1.jpg". Only such names may come from a file and
// become paths the program copies or deletes.
bool IsPlainFileName(std::string_view name);

// The fields of an entry line. The note is the whole rest of the line, commas included.
struct EntryLine {
    std::string name;
    int rotation = 0;
    int selected = 0;
    std::string note;
};

// false for a line that must be rejected: fewer than three commas, or a name that is not plain.
bool ParseEntryLine(std::string_view line, EntryLine& entry);

} // namespace info_file
