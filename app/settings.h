#pragma once

#include <string>

// The settings file beside the executable, section "data", read afresh at every use and never written.

// Full path of the settings file; set once at start-up.
extern std::string settingsPath;

// The executable's path with everything after its last "." replaced by "ini" ("ini" appended when it
// has no "."), cut to the 255 bytes that the path may hold.
std::string SettingsPathFor(const std::string& executablePath);

// At most 255 bytes; defaultText when the file, the section or the key is missing.
std::string ReadSettingText(const char* key, const char* defaultText);
int ReadSettingInt(const char* key, int defaultValue);
