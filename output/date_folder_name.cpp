/*
 * Builds a date folder's name from the digits of a shooting date, then turns that name into a
 * number and the number into the path of the folder's information file. DateFolderText has to come
 * first: its checks are what let the name go through an int and come back unchanged.
 */
#include "output/date_folder_name.h"

#include <cstdlib>

#include "catalogue/info_file_format.h"

namespace {

// The shooting date was read into a buffer of 31 bytes and a terminator.
constexpr size_t ShootingDateMaxBytes = 31;
constexpr size_t DayBytes = 2;
// Nine digits always fit an int.
constexpr size_t FolderNumberMaxDigits = 9;

bool IsDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

bool DateFolderText(const std::string& shootingDate, std::string& dateText) {
    const std::string date = shootingDate.substr(0, ShootingDateMaxBytes);
    const size_t first = date.find('/');
    if (first == std::string::npos)
        return false;
    const size_t second = date.find('/', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string year = date.substr(0, first);
    const std::string month = date.substr(first + 1, second - first - 1);
    // A day of one character is kept as it is, so "2024/5/3" gives "202453", but in "2024/5/3
    // 10:00" the day is "3 " and fails the digit check.
    const std::string day = date.substr(second + 1, DayBytes);
    if (!IsDigits(year) || !IsDigits(month) || !IsDigits(day))
        return false;
    const std::string text = year + month + day;
    // text[0] exists here, since IsDigits has refused an empty year.
    if (text.size() > FolderNumberMaxDigits || text[0] == '0')
        return false;
    dateText = text;
    return true;
}

int DateFolderNumber(const std::string& dateText) { return std::atoi(dateText.c_str()); }

std::string DateInfoFilePath(const std::string& libraryFolder, int dateFolder) {
    return libraryFolder + "\\" + std::to_string(dateFolder) + "\\" + info_file::FileName;
}
