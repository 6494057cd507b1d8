#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "text/ascii_text.h"

namespace {

// The numbers of the information file.
TEST(LeadingInteger, ReadAsTheCLibraryReadsADecimalInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"90", 90},
        {"-90,1,", -90},
        {"  +270x", 270},
        {"\t 5", 5},
        {"", 0},
        {"x12", 0},
        {"- 3", 0},
        {"1 2", 1},
        {"007", 7},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::LeadingInteger(c.text, text::IntegerSyntax::CDecimal), c.value) << '"' << c.text << '"';
}

// The integer settings, as the platform reads them (compared with the platform itself under Wine by
// the settings file's tests).
TEST(LeadingInteger, ReadAsThePlatformReadsAnIntegerSetting) {
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"1", 1},
        {" -12", -12},
        {"0x1F", 31},
        {"0X1F", 0},
        {"0o17", 15},
        {"0b101", 5},
        {"0b2", 0},
        {"0x", 0},
        {"08", 8},
        {std::string("\x01\x7f", 1) + "7", 7},
        {"\x1A 3", 3},
        {"no", 0},
        {"99999999999", INT_MAX},
        {"-0x99999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::LeadingInteger(c.text, text::IntegerSyntax::Setting), c.value) << '"' << c.text << '"';
}

TEST(AsciiText, LettersCompareWithoutCaseAndNothingElseDoes) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"data", "DATA", true}, {"bShowLast", "bshowlast", true}, {"NUL", "nul", true}, {"", "", true},
        {"data", "dat", false}, {"[", "{", false},                {"@", "`", false},  {"表", "表", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::EqualsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " " << c.b;
}

} // namespace
