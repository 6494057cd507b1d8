#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "view/marking/point_file.h"

namespace {

const char* const ExampleText = "Standard Point Information File\r\n"
                                "-0.150000000000000\r\n"
                                "0.100000000000000\r\n"
                                "0.150000000000000\r\n"
                                "0.100000000000000\r\n"
                                "62.5\r\n";

// The lines of a text whose every line ends with CR LF; a text that breaks that rule gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            return {};
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(PointFileText, HoldsTheTitleBothPointsInClickOrderAndTheDistance) {
    const double left[2] = {-0.15, 0.1};
    const double right[2] = {0.15, 0.1};
    EXPECT_EQ(PointFileText(left, right, 62.5, "50.0"), ExampleText);
    // The first point stays first even when it is the right one.
    EXPECT_EQ(Lines(PointFileText(right, left, 62.5, "50.0")),
              (std::vector<std::string>{"Standard Point Information File", "0.150000000000000", "0.100000000000000",
                                        "-0.150000000000000", "0.100000000000000", "62.5"}));
}

TEST(PointFileText, WritesEveryCoordinateWithFifteenDecimals) {
    const struct {
        double value;
        const char* line;
    } cases[] = {
        // 100 pixels right of the centre and 30 above it on a drawing of 400 by 300.
        {100.0 / 400, "0.250000000000000"}, {30.0 / 300, "0.100000000000000"},           {-0.5, "-0.500000000000000"},
        {0.0, "0.000000000000000"},         {0.1234567890123456, "0.123456789012346"},   {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},   {-0.0000000000000004, "-0.000000000000000"}, {12.5, "12.500000000000000"},
    };
    for (const auto& c : cases) {
        const double point[2] = {c.value, c.value};
        const std::vector<std::string> lines = Lines(PointFileText(point, point, 60.0, "50.0"));
        ASSERT_EQ(lines.size(), 6u) << c.line;
        for (size_t i = 1; i <= 4; ++i)
            EXPECT_EQ(lines[i], c.line) << "line " << i + 1;
    }
}

TEST(PointFileText, WritesTheTypedDistanceWithOneDecimalOrElseTheSettingAsStored) {
    const struct {
        double pd;
        const char* setting;
        const char* line;
    } cases[] = {
        {62.5, "50.0", "62.5"},
        {63.0, "50.0", "63.0"},
        {60.04, "50.0", "60.0"},
        {63.35, "50.0", "63.4"},
        // 62.25 is exact in binary: the tie goes to the even digit, as the C library's "%.1f" does.
        {62.25, "50.0", "62.2"},
        {-1.25, "50.0", "-1.2"},
        // Without a typed distance the setting stands as the settings file holds it, not reformatted.
        {0.0, "50.0", "50.0"},
        {0.0, "63", "63"},
        {0.0, " 62,5 mm", " 62,5 mm"},
        {0.0, "", ""},
    };
    const double point[2] = {0.1, -0.1};
    for (const auto& c : cases) {
        const std::vector<std::string> lines = Lines(PointFileText(point, point, c.pd, c.setting));
        ASSERT_EQ(lines.size(), 6u) << c.line;
        EXPECT_EQ(lines[5], c.line);
    }
}

// The numbers are read by other programs that expect "."; a locale with a decimal comma, as the
// program may run under, must not reach them. The C library's own formatting shows that the locale
// is in force.
TEST(PointFileText, KeepsTheDecimalPointUnderALocaleWithADecimalComma) {
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE", "German_Germany.1252", "German", "de-DE"};
    const char* chosen = nullptr;
    for (const char* locale : commaLocales) {
        if (std::setlocale(LC_NUMERIC, locale)) {
            chosen = locale;
            break;
        }
    }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma here";
    char formatted[16];
    std::snprintf(formatted, sizeof(formatted), "%.1f", 1.5);
    const double left[2] = {-0.15, 0.1};
    const double right[2] = {0.15, 0.1};
    const std::string text = PointFileText(left, right, 62.5, "50.0");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(formatted, "1,5") << chosen;
    EXPECT_EQ(text, ExampleText) << chosen;
}

} // namespace
