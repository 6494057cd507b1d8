#include "output/time_fields.h"

#include <cstdio>

int BreakDownTime(std::time_t time, TimeFields& fields) {
    fields = TimeFields();
    // The program has one thread, so the C library's shared result cannot be overwritten under us.
    const std::tm* local = std::localtime(&time);
    if (!local)
        return -1;
    fields.year = local->tm_year + 1900;
    fields.month = local->tm_mon + 1;
    fields.day = local->tm_mday;
    fields.hour = local->tm_hour;
    fields.minute = local->tm_min;
    return 0;
}

std::string BackupFolderName(const std::string& destination, const TimeFields& fields) {
    char name[64];
    std::snprintf(name, sizeof(name), "\\%04d%02d%02d_%02d%02d", fields.year, fields.month, fields.day, fields.hour,
                  fields.minute);
    return destination + name;
}
