#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "view/point_file.h"

namespace {

struct TextCase {
    const char* name;
    double pupil1[2];
    double pupil2[2];
    double pd;
    const char* pdSetting;
    const char* expected;
};

TEST(PointFileText, SixLinesWithFifteenDecimalsAndTheDistance) {
    const TextCase cases[] = {
        {"typed distance", {-0.15, 0.1}, {0.15, 0.1}, 62.5, "50.0",
         "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
         "0.150000000000000\r\n0.100000000000000\r\n62.5\r\n"},
        // 100 pixels right of the centre and 30 above it on a drawing of 400 by 300.
        {"quarter and tenth", {100.0 / 400, 30.0 / 300}, {-0.5, -0.5}, 63.0, "50.0",
         "Standard Point Information File\r\n0.250000000000000\r\n0.100000000000000\r\n"
         "-0.500000000000000\r\n-0.500000000000000\r\n63.0\r\n"},
        // The first point stays first even when it is the right one.
        {"order kept", {0.2, 0.0}, {-0.2, 0.0}, 60.04, "50.0",
         "Standard Point Information File\r\n0.200000000000000\r\n0.000000000000000\r\n"
         "-0.200000000000000\r\n0.000000000000000\r\n60.0\r\n"},
        {"rounded at the last decimal", {0.1234567890123456, -0.0000000000000004}, {1.0 / 3, -2.0 / 3}, 63.35, "",
         "Standard Point Information File\r\n0.123456789012346\r\n-0.000000000000000\r\n"
         "0.333333333333333\r\n-0.666666666666667\r\n63.4\r\n"},
        // 62.25 is exact in binary: the tie goes to the even digit, as the C library's "%.1f" does.
        {"exact tie", {0.1, 0.1}, {0.2, 0.2}, 62.25, "",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.200000000000000\r\n62.2\r\n"},
        // Without a typed distance the setting stands as stored, not reformatted.
        {"setting 50.0", {0.1, 0.1}, {0.2, 0.1}, 0.0, "50.0",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.100000000000000\r\n50.0\r\n"},
        {"setting 63", {0.1, 0.1}, {0.2, 0.1}, 0.0, "63",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.100000000000000\r\n63\r\n"},
        {"setting with blanks and comma", {0.1, 0.1}, {0.2, 0.1}, 0.0, " 62,5 mm",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.100000000000000\r\n 62,5 mm\r\n"},
        {"empty setting", {0.1, 0.1}, {0.2, 0.1}, 0.0, "",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.100000000000000\r\n\r\n"},
        {"negative distance typed", {0.1, 0.1}, {0.2, 0.1}, -1.25, "50.0",
         "Standard Point Information File\r\n0.100000000000000\r\n0.100000000000000\r\n"
         "0.200000000000000\r\n0.100000000000000\r\n-1.2\r\n"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PointFileText(c.pupil1, c.pupil2, c.pd, c.pdSetting), c.expected) << c.name;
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
    const double pupil1[2] = {-0.15, 0.1};
    const double pupil2[2] = {0.15, 0.1};
    const std::string text = PointFileText(pupil1, pupil2, 62.5, "50.0");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(formatted, "1,5") << chosen;
    EXPECT_EQ(text, "Standard Point Information File\r\n-0.150000000000000\r\n0.100000000000000\r\n"
                    "0.150000000000000\r\n0.100000000000000\r\n62.5\r\n")
        << chosen;
}

} // namespace
