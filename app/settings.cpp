#include "app/settings.h"

#include <string_view>

#include "app/settings_format.h"
#include "catalogue/path_string.h"
#include "platform/file_stream.h"
#include "platform/text.h"
#include "text/ascii_text.h"

std::string settingsPath;

namespace {
constexpr size_t MaxSettingBytes = 255;
constexpr const char* SettingsSection = "data";

bool ReadSettingsFile(std::string& contents) {
    if (!platform::ReadWholeFile(settingsPath, contents))
        return false;
    std::u16string unicode;
    if (settings_format::DecodeUnicodeFile(contents, unicode))
        contents = platform::Narrow(std::wstring(unicode.begin(), unicode.end()));
    return true;
}

bool FindSetting(const char* key, std::string& value) {
    std::string contents;
    if (!ReadSettingsFile(contents))
        return false;
    bool found = false;
    value = settings_format::FindValue(contents, SettingsSection, key, found);
    return found;
}
} // namespace

std::string SettingsPathFor(const std::string& executablePath) {
    std::string path = CutToCharacterBoundary(executablePath, MaxSettingBytes);
    // Only a dot of the file's own name counts: one in a folder name would put the settings file
    // outside the executable's folder.
    const size_t separator = FindLastSeparator(path, '\\');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        path += "ini";
    else
        path.replace(dot + 1, std::string::npos, "ini");
    return path;
}

std::string ReadSettingText(const char* key, const char* defaultText) {
    std::string value;
    if (!FindSetting(key, value))
        value = defaultText;
    return CutToCharacterBoundary(value, MaxSettingBytes);
}

int ReadSettingInt(const char* key, int defaultValue) {
    std::string value;
    // An empty value reads as the default, as the platform's integer reader has it.
    if (!FindSetting(key, value) || value.empty())
        return defaultValue;
    return text::LeadingInteger(value, text::IntegerSyntax::Setting);
}

std::string SettingPd() { return ReadSettingText("pd", "50.0"); }

int SettingMaxScreen() { return ReadSettingInt("bMaxScreen", 1); }

int SettingShowLast() { return ReadSettingInt("bShowLast", 1); }

int SettingSearchFloppy() { return ReadSettingInt("bSearchFloppy", 0); }

std::string SettingImageLibrary() { return ReadSettingText("imageLibrary", ""); }

std::string SettingDestination() {
    return ReadSettingText("des", "C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ");
}
