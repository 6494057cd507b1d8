#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/info_file_format.h"

namespace {

std::vector<std::string> Lines(std::string_view contents) {
    std::vector<std::string> lines;
    info_file::LineCursor cursor(contents);
    std::string_view line;
    while (cursor.Next(line))
        lines.emplace_back(line);
    return lines;
}

TEST(InfoFileLines, EndAtLineFeedWithOrWithoutCarriageReturn) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("a\r\nb\nc"), (V{"a", "b", "c"}));
    EXPECT_EQ(Lines("a\r\n\r\nb\r\n"), (V{"a", "", "b"}));
    EXPECT_EQ(Lines(""), V{});
    // A carriage return that no line feed follows is part of the text.
    EXPECT_EQ(Lines("a\rb\r"), (V{"a\rb\r"}));
    EXPECT_EQ(Lines("a\r\r\n"), (V{"a\r"}));
}

TEST(InfoFileLines, LongerThan1023BytesGoOnAsLinesOfTheirOwn) {
    const std::string full(1023, 'x');
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines(full + "\r\nnext\r\n"), (V{full, "next"}));
    EXPECT_EQ(Lines(full + "\nnext"), (V{full, "next"}));
    EXPECT_EQ(Lines(full + "yz\r\nnext\r\n"), (V{full, "yz", "next"}));
    const std::string twice(2046, 'x');
    EXPECT_EQ(Lines(twice + "\r\n"), (V{full, full}));
}

TEST(InfoFileNames, OnlyPlainFileNamesAreAccepted) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"a.jpg", true},
        {"IMG_0001.JPG", true},
        {".hidden.jpg", true},
        // The second byte of "表" is 0x5C and no separator.
        {"表.jpg", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\x.jpg", false},
        {"sub\\x.jpg", false},
        {"sub/x.jpg", false},
        {"C:x.jpg", false},
        {"C:\\Windows\\x.jpg", false},
        {"\\\\server\\share\\x.jpg", false},
        {"a\tb.jpg", false},
        // Only whole code page 932 characters: a lead byte must be closed by a second byte.
        {"\x81\x40.jpg", true},
        {"\x9F\xFC.jpg", true},
        {"\x81/x.jpg", false},
        {"\x81:x.jpg", false},
        {"x\x81.jpg", false},
        {"\x81\x7F.jpg", false},
        {"x.jpg\x81", false},
        // Device names open a device in every folder, with or without an extension.
        {"NUL", false},
        {"con.jpg", false},
        {"Com1.JPG", false},
        {"lpt9", false},
        {"aux .jpg", false},
        {"CONOUT$", false},
        {"COM0.jpg", true},
        {"COM10.jpg", true},
        {"console.jpg", true},
        {"nul_1.jpg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(info_file::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_FALSE(info_file::IsPlainFileName(std::string_view("a.jpg\0..\\x", 10)));
}

TEST(InfoFileEntryLines, SplitIntoNameRotationSelectionAndNote) {
    const struct {
        const char* line;
        bool accepted;
        const char* name;
        int rotation;
        int selected;
        const char* note;
    } cases[] = {
        {"a.jpg,90,1,", true, "a.jpg", 90, 1, ""},
        {"b.jpg,0,0,memo", true, "b.jpg", 0, 0, "memo"},
        {"c.jpg,-180,0,a,b,,c", true, "c.jpg", -180, 0, "a,b,,c"},
        {"d.jpg,x,,", true, "d.jpg", 0, 0, ""},
        {"e.jpg, 90 ,1 ,note ", true, "e.jpg", 90, 1, "note "},
        {"x.jpg,0,1", false, "", 0, 0, ""},
        {"x.jpg,0", false, "", 0, 0, ""},
        {"x.jpg", false, "", 0, 0, ""},
        {"", false, "", 0, 0, ""},
        {",0,0,", false, "", 0, 0, ""},
        {"..,0,0,", false, "", 0, 0, ""},
        {"..\\..\\boot.ini,0,1,", false, "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        info_file::EntryLine entry;
        ASSERT_EQ(info_file::ParseEntryLine(c.line, entry), c.accepted) << c.line;
        if (!c.accepted)
            continue;
        EXPECT_EQ(entry.name, c.name) << c.line;
        EXPECT_EQ(entry.rotation, c.rotation) << c.line;
        EXPECT_EQ(entry.selected, c.selected) << c.line;
        EXPECT_EQ(entry.note, c.note) << c.line;
    }
}

} // namespace
