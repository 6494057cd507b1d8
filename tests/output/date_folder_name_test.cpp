#include <gtest/gtest.h>

#include <string>

#include "output/date_folder_name.h"

namespace {

struct DateCase {
    std::string shootingDate;
    // Empty: the picture has no usable date.
    std::string dateText;
};

TEST(DateFolderText, IsYearMonthAndDayOrNothing) {
    const DateCase cases[] = {
        {"2013/06/13 09:05:00", "20130613"},
        {"2006/05/01", "20060501"},
        {"2013/6/13 09:05:00", "2013613"},
        {"2013/06/1", "2013061"},
        {"2013/06/13" + std::string(40, 'x'), "20130613"},
        // Without a second "/".
        {"2013/06", ""},
        {"2013:06:13 09:05:00", ""},
        {"", ""},
        // Empty parts.
        {"/06/13", ""},
        {"2013//13", ""},
        {"2013/06/", ""},
        // Anything but digits could lead the path elsewhere.
        {"../../13", ""},
        {"2013/../13", ""},
        {"2013/06/..\\x", ""},
        {"2013/0\\/13", ""},
        {"2013/06/1 ", ""},
        {"2013/06/1x", ""},
        {"-201/06/13", ""},
        {"2013/06/表", ""},
        // A number that would not name the same folder as its text.
        {"0999/06/13", ""},
        {"201300/06/13", ""},
        // The date was held in 31 bytes: a second "/" beyond them is not there.
        {"2013/" + std::string(26, '0') + "/13", ""},
    };
    for (const DateCase& c : cases) {
        std::string text = "untouched";
        EXPECT_EQ(DateFolderText(c.shootingDate, text), !c.dateText.empty()) << c.shootingDate;
        EXPECT_EQ(text, c.dateText.empty() ? "untouched" : c.dateText) << c.shootingDate;
    }
}

TEST(DateFolderNumber, ReadsTheTextAsOneNumber) {
    EXPECT_EQ(DateFolderNumber("20130613"), 20130613);
    EXPECT_EQ(DateFolderNumber("2013613"), 2013613);
}

TEST(DateInfoFilePath, JoinsLibraryAndNumber) {
    EXPECT_EQ(DateInfoFilePath("D:\\lib", 20130613), "D:\\lib\\20130613\\_imageloader.txt");
    // A library ending in "\\" gives two in a row, which the file system takes as one.
    EXPECT_EQ(DateInfoFilePath("D:\\", 20130613), "D:\\\\20130613\\_imageloader.txt");
}

} // namespace
