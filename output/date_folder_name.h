#pragma once

#include <string>

// The name of a picture's date folder in the image library, from its shooting date "YYYY/MM/DD ...":
// year, month and the first two characters of the day in a row. false when the date has no two "/",
// or when year, month or day is not made of digits: the name becomes part of a path, so nothing but
// digits may reach it. Also false for a name that does not read back as the same number (a leading
// 0, more than nine digits), since the folder's information file is found by that number.
bool DateFolderText(const std::string& shootingDate, std::string& dateText);

// The date folder's number, as pictures carry it; dateText as DateFolderText gives it.
int DateFolderNumber(const std::string& dateText);

// The information file of a date folder: "%s\%d\_imageloader.txt" of the library folder and number.
std::string DateInfoFilePath(const std::string& libraryFolder, int dateFolder);
