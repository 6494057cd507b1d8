#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/sibling_folders.h"

namespace {

std::vector<std::string> Sorted(const std::vector<std::string>& names) {
    StringArray array;
    for (const std::string& name : names)
        array.Add(name);
    SortFolderNames(array);
    return array.items;
}

// Narrow literals are code page 932 bytes. "ｱ" is the single byte 0xB1, "あ" is 0x82 0xA0: by
// characters ｱ comes first, by bytes and by UTF-16 (U+FF71 against U+3042) あ does. "亜" (0x88 0x9F,
// U+4E9C) comes before "一" (0x88 0xEA, U+4E00), the other way round in UTF-16.
TEST(SortFolderNames, OrdersByCharactersOfCodePage932CaseSensitively) {
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    } cases[] = {
        {{"2013", "2012", "Abc"}, {"2012", "2013", "Abc"}},
        {{"abc", "Abc"}, {"Abc", "abc"}},
        {{"あ", "ｱ"}, {"ｱ", "あ"}},
        {{"一", "亜"}, {"亜", "一"}},
        {{"写真一", "写真", "写真亜", "写"}, {"写", "写真", "写真亜", "写真一"}},
        // "ソ" ends in 0x5C, the byte of "\\": still one character, above every ASCII name.
        {{"ソ", "z", "ｿ"}, {"z", "ｿ", "ソ"}},
        {{"b", "a", "c", "a1", "B"}, {"B", "a", "a1", "b", "c"}},
        {{"only"}, {"only"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.names), c.expected) << ::testing::PrintToString(c.names);
}

TEST(CompareMultiByte, ComparesWholeCharactersAndTreatsAHalfCharacterAsTheEnd) {
    const struct {
        std::string left;
        std::string right;
        int sign;
    } cases[] = {
        {"abc", "abc", 0},     {"abc", "abd", -1}, {"abc", "ab", 1},         {"", "", 0},
        {"ｱ", "あ", -1},       {"あ", "ｱ", 1},     {"ﾟ", "\x81\x40", -1},    {"\x81\x40", "~", 1},
        {"a\x81", "a", 0},     {"表", "表", 0},    {"表a", "表b", -1},
    };
    for (const auto& c : cases) {
        const int result = CompareMultiByte(c.left, c.right);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.left << " / " << c.right;
    }
}

TEST(PlacePickedFolder, CutsThePickedFileByCharactersAndSplitsOffTheParent) {
    const struct {
        std::string file;
        std::string folder;
        std::string parent;
        std::string name;
    } cases[] = {
        {"D:\\photos\\2013\\b.jpg", "D:\\photos\\2013", "D:\\photos", "2013"},
        // "ソ" is 0x83 0x5C: a cut by bytes would make "D:\\写真\\\x83" of it.
        {"D:\\写真\\ソファ.jpg", "D:\\写真", "D:", "写真"},
        {"D:\\表\\十\\能.jpg", "D:\\表\\十", "D:\\表", "十"},
        {"E:\\b.jpg", "E:", "E:", "E:"},
    };
    for (const auto& c : cases) {
        const std::string folder = FolderOfPickedFile(c.file);
        EXPECT_EQ(folder, c.folder) << c.file;
        FolderNavigation navigation;
        PlacePickedFolder(folder, navigation);
        EXPECT_EQ(navigation.parentFolder, c.parent) << c.file;
        EXPECT_EQ(navigation.folderName, c.name) << c.file;
    }
    EXPECT_EQ(FolderOfPickedFile("b.jpg"), "");
}

} // namespace
