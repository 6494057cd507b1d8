#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "output/time_fields.h"

namespace {

TEST(BreakDownTime, GivesTheLocalCalendarTime) {
    const TimeFields cases[] = {
        {2013, 6, 13, 9, 5}, {2000, 2, 29, 23, 59}, {1999, 12, 31, 0, 0},
        {2024, 1, 1, 0, 1},  {2041, 10, 7, 18, 30},
    };
    for (const TimeFields& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = 42;
        local.tm_isdst = -1;
        const std::time_t time = std::mktime(&local);
        ASSERT_NE(time, static_cast<std::time_t>(-1));
        TimeFields fields;
        EXPECT_EQ(BreakDownTime(time, fields), 0);
        EXPECT_EQ(fields.year, c.year);
        EXPECT_EQ(fields.month, c.month);
        EXPECT_EQ(fields.day, c.day);
        EXPECT_EQ(fields.hour, c.hour);
        EXPECT_EQ(fields.minute, c.minute);
    }
}

TEST(BackupFolderName, FollowsTheDestinationDirectly) {
    const struct {
        std::string destination;
        TimeFields fields;
        std::string expected;
    } cases[] = {
        {"D:\\pictures", {2013, 6, 13, 9, 5}, "D:\\pictures\\20130613_0905"},
        {"D:\\pictures", {1999, 12, 31, 23, 59}, "D:\\pictures\\19991231_2359"},
        {"D:\\写真表", {2024, 1, 2, 0, 0}, "D:\\写真表\\20240102_0000"},
        // Nothing is added or removed between the two.
        {"D:\\", {2013, 6, 13, 9, 5}, "D:\\\\20130613_0905"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupFolderName(c.destination, c.fields), c.expected) << c.destination;
}

} // namespace
