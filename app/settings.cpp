#include "app/settings.h"

#include <cstddef>
#include <string_view>

#include "catalogue/path_string.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "settings/settings_format.h"
#include "text/ascii_text.h"

platform::SystemPath settingsPath;

namespace {
constexpr size_t MaxSettingBytes = 255;
constexpr const char* SettingsSection = "data";

// A key line of a Unicode file that code page 932 cannot hold exactly is left out, so the key reads as
// missing: a look-alike of a folder name would name another folder. A section line stays, with "?"
// where a character cannot be held, so that the keys below it still belong to no other section.
std::string ExactLines(const std::u16string& unicode) {
    std::string text;
    size_t start = 0;
    while (start < unicode.size()) {
        size_t end = unicode.find(u'\n', start);
        end = end == std::u16string::npos ? unicode.size() : end + 1;
        const std::wstring wide(unicode.begin() + static_cast<std::ptrdiff_t>(start),
                                unicode.begin() + static_cast<std::ptrdiff_t>(end));
        std::string line;
        if (platform::NarrowExact(wide, line)) {
            text += line;
        } else {
            line = platform::Narrow(wide);
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line[first] == '[')
                text += line;
        }
        start = end;
    }
    return text;
}

bool ReadSettingsFile(std::string& contents) {
    if (!platform::ReadWholeFile(settingsPath, contents))
        return false;
    std::u16string unicode;
    if (settings_format::DecodeUnicodeFile(contents, unicode))
        contents = ExactLines(unicode);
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

platform::SystemPath SettingsPathFor(const platform::SystemPath& executablePath) {
    std::string text;
    if (!executablePath.Text(text))
        return executablePath.ReplaceAfterLastDot(L"ini");
    return platform::SystemPath(CutToCharacterBoundary(text, MaxSettingBytes)).ReplaceAfterLastDot(L"ini");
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

int SettingAutoRotate() { return ReadSettingInt("bAutoRotate", 1); }
int SettingSnapPupil() { return ReadSettingInt("bSnapPupil", 1); }

int SettingProposePupils() { return ReadSettingInt("bProposePupils", 1); }

std::string SettingImageLibrary() { return ReadSettingText("imageLibrary", ""); }

std::string SettingDestination() {
    return ReadSettingText("des", "C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ");
}
