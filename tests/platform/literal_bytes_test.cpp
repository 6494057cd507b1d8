#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Every build of the program must store its narrow literals as the same code page 932 bytes: GCC
// converts them itself, the clang build of the fuzz targets reads copies whose literals are written
// as escapes. A build that stored UTF-8, or lost a byte 0x5C, or let an escape swallow the letter
// after it, would parse and compare different texts than the program does.

namespace {

std::string Hex(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", byte);
        text += two;
    }
    return text;
}

} // namespace

TEST(LiteralBytes, NarrowLiteralsAreCodePage932) {
    struct Case {
        std::string literal;
        std::string bytes;
    };
    const Case cases[] = {
        {"画像ローダー", "\x89\xE6\x91\x9C\x83\x8D\x81\x5B\x83\x5F\x81\x5B"},
        {"デジカメ", "\x83\x66\x83\x57\x83\x4A\x83\x81"},
        // Second bytes equal to "\\".
        {"表ソ能", "\x95\x5C\x83\x5C\x94\x5C"},
        // A letter or a digit right behind such a character stays a character of its own.
        {"表a", "\x95\x5C" "a"},
        {"表0", "\x95\x5C" "0"},
        {"C:\\画像\\表.jpg", "C:\\\x89\xE6\x91\x9C\\\x95\x5C.jpg"},
        // Half-width katakana are single bytes.
        {"ｶﾒﾗ", "\xB6\xD2\xD7"},
        // The characters where code page 932 differs from plain Shift_JIS.
        {"～－＼¬①", "\x81\x60\x81\x7C\x81\x5F\x81\xCA\x87\x40"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.literal), Hex(c.bytes)) << c.literal;
}

TEST(LiteralBytes, CharacterArraysHoldTheSameBytes) {
    const char caption[] = "画像ローダー";
    EXPECT_EQ(sizeof caption, 13u);
    EXPECT_EQ(Hex(caption), Hex("\x89\xE6\x91\x9C\x83\x8D\x81\x5B\x83\x5F\x81\x5B"));
}

TEST(LiteralBytes, WideLiteralsAreUtf16) {
    const std::wstring wide = L"画像表";
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(static_cast<unsigned>(wide[0]), 0x753Bu);
    EXPECT_EQ(static_cast<unsigned>(wide[1]), 0x50CFu);
    EXPECT_EQ(static_cast<unsigned>(wide[2]), 0x8868u);
}
