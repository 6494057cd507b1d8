#pragma once

#include <ctime>
#include <string>

// The local calendar time of one instant, to the minute.
struct TimeFields {
    int year = 0;
    // 1 to 12.
    int month = 0;
    // 1 to 31.
    int day = 0;
    // 0 to 23.
    int hour = 0;
    int minute = 0;
};

// Fills fields with the local calendar time of time; 0, or -1 (fields all 0) for a time the C library
// cannot convert.
int BreakDownTime(std::time_t time, TimeFields& fields);

// The folder that receives the destination's former files in replace mode: the destination text
// followed directly by "\YYYYMMDD_HHMM", so it lies inside the destination.
std::string BackupFolderName(const std::string& destination, const TimeFields& fields);
