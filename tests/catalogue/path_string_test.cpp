#include <gtest/gtest.h>

#include <string>

#include "catalogue/path_string.h"

namespace {

// "表" is 0x95 0x5C in code page 932 (narrow literals are compiled to that page): its second byte is
// the separator's byte.
const std::string TrailFolder = "C:\\画像フォルダ表";

struct ReplaceCase {
    std::string path;
    const char* name;
    bool result;
    std::string expected;
};

TEST(ReplaceLastComponent, ReplacesOrCutsAtTheLastSeparator) {
    const ReplaceCase cases[] = {
        {"C:\\a\\b.jpg", "_imageloader.txt", true, "C:\\a\\_imageloader.txt"},
        {"C:\\a\\b.jpg", "\\x", true, "C:\\a\\x"},
        {"C:\\a\\b.jpg", nullptr, true, "C:\\a"},
        {"b.jpg", "x", false, "b.jpg"},
        {"b.jpg", nullptr, false, "b.jpg"},
        {"E:\\b.jpg", nullptr, true, "E:"},
        {TrailFolder + "\\b.jpg", "_imageloader.txt", true, TrailFolder + "\\_imageloader.txt"},
        {TrailFolder + "\\b.jpg", nullptr, true, TrailFolder},
        // The only "\\" byte is the second half of "表": there is no separator at all.
        {"画像表", nullptr, false, "画像表"},
        {"C:\\表\\表", nullptr, true, "C:\\表"},
    };
    for (const ReplaceCase& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(ReplaceLastComponent(path, c.name, '\\'), c.result) << c.path;
        EXPECT_EQ(path, c.expected) << c.path;
    }
}

TEST(AppendComponent, JoinsWithExactlyOneSeparator) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\a", "C:\\a\\x"},
        {"C:\\a\\", "C:\\a\\x"},
        {"", "\\x"},
        {"E:", "E:\\x"},
        {TrailFolder, TrailFolder + "\\x"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        EXPECT_TRUE(AppendComponent(path, "x", '\\'));
        EXPECT_EQ(path, c.expected) << c.path;
    }
}

TEST(LastComponent, IsTheTextAfterTheLastSeparator) {
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\a\\b.jpg", "b.jpg"},
        {"b.jpg", "b.jpg"},
        {"C:\\a\\", ""},
        {TrailFolder, "画像フォルダ表"},
        {TrailFolder + "\\表.jpg", "表.jpg"},
        {"画像表", "画像表"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastComponent(c.path, '\\'), c.expected) << c.path;
}

TEST(CutToCharacterBoundary, NeverKeepsHalfACharacter) {
    const struct {
        std::string text;
        size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 4, "abc"},
        // "a" and then "表" would need 3 bytes; the lead byte alone would spoil the text.
        {"a表b", 2, "a"},
        {"a表b", 3, "a表"},
        // A lead byte that ends the text has no second half even when the text is short enough: as a
        // folder it would swallow the "\\" joined after it.
        {"D:\\写\x81", 255, "D:\\写"},
        {"表\xE0", 3, "表"},
        {"\x9F", 1, ""},
        // A second half that is a "\\" still closes its character.
        {"D:\\表", 255, "D:\\表"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutToCharacterBoundary(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

} // namespace

TEST(SamePathIgnoringCase, FoldsAsciiLettersAndSeparatorRunsOnly) {
    const struct {
        std::string a;
        std::string b;
        bool same;
    } cases[] = {
        {"C:\\Pics\\IMG_0001.JPG", "c:\\pics\\img_0001.jpg", true},
        {"C:\\pics\\\\a.jpg", "C:\\pics\\a.jpg", true},
        {"C:\\pics\\a.jpg", "C:\\pics\\b.jpg", false},
        {"C:\\pics\\a.jpg", "C:\\pics\\a.jpg\\", false},
        {"C:\\pics", "C:\\pics2", false},
        // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: trail bytes are not letters.
        {"C:\\ア.jpg", "C:\\ヂ.jpg", false},
        {"C:\\ア.jpg", "c:\\ア.JPG", true},
        // "表" ends in the separator's byte; the "\\" after it is a run of one.
        {"C:\\表\\a.jpg", "C:\\表\\\\a.jpg", true},
        {"C:\\表a.jpg", "C:\\表\\a.jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamePathIgnoringCase(c.a, c.b, '\\'), c.same) << c.a << " " << c.b;
}
