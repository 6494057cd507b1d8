#pragma once

#include <string>

// The settings file beside the executable, section "data", read afresh at every use and never written.

// Full path of the settings file; set once at start-up.
extern std::string settingsPath;

// The executable's path, first cut to the 255 bytes that the path may hold, with everything after the
// last "." of its file name replaced by "ini" ("ini" appended when the name has no ".").
std::string SettingsPathFor(const std::string& executablePath);

// At most 255 bytes; defaultText when the file, the section or the key is missing.
std::string ReadSettingText(const char* key, const char* defaultText);
int ReadSettingInt(const char* key, int defaultValue);
