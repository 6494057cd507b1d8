// The unpacked package, read as the program and Explorer read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/file_system.h"

namespace {

// The unpacked folder as the Windows side sees it, through the drive that maps the root.
std::wstring Unpacked(const wchar_t* name) {
    std::wstring path = L"Z:";
    for (const char* c = PACKAGE_FOLDER; *c; ++c)
        path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
    return path + L"\\" + name;
}

struct TextDefault {
    const char* key;
    std::string documented;
    std::string (*reader)();
};

struct NumberDefault {
    const char* key;
    int documented;
    int (*reader)();
};

TEST(Package, ExampleSettingsFileSetsEveryKeyToItsDocumentedDefault) {
    settingsPath = platform::SystemPath(Unpacked(L"ImageLoader.ini"));
    const TextDefault texts[] = {
        {"pd", "50.0", SettingPd},
        {"imageLibrary", "", SettingImageLibrary},
        {"des", "C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ", SettingDestination},
    };
    for (const TextDefault& c : texts) {
        SCOPED_TRACE(c.key);
        // A default the file cannot give shows that the key is there and holds the documented value.
        EXPECT_EQ(ReadSettingText(c.key, "absent"), c.documented);
        EXPECT_EQ(c.reader(), c.documented);
    }
    const NumberDefault numbers[] = {
        {"bMaxScreen", 1, SettingMaxScreen},
        {"bShowLast", 1, SettingShowLast},
        {"bSearchFloppy", 0, SettingSearchFloppy},
        {"bAutoRotate", 1, SettingAutoRotate},
        {"bSnapPupil", 1, SettingSnapPupil},
        {"bProposePupils", 1, SettingProposePupils},
    };
    for (const NumberDefault& c : numbers) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ReadSettingInt(c.key, -7), c.documented);
        EXPECT_EQ(c.reader(), c.documented);
    }
}

std::vector<unsigned char> VersionInfo(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, info.data()))
        info.clear();
    return info;
}

std::wstring VersionText(std::vector<unsigned char>& info, const wchar_t* name) {
    const std::wstring query = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0)
        return L"(none)";
    return static_cast<const wchar_t*>(value);
}

TEST(Package, ProgramShowsTheProjectsVersionInItsProperties) {
    std::vector<unsigned char> info = VersionInfo(Unpacked(L"ImageLoader.exe"));
    ASSERT_FALSE(info.empty());

    unsigned major = 0;
    unsigned minor = 0;
    unsigned patch = 0;
    ASSERT_EQ(std::sscanf(PROJECT_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Explorer looks the texts up through the first translation: Japanese, UTF-16.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0411);
    EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);

    std::wstring version;
    for (const char* c = PROJECT_VERSION; *c; ++c)
        version += static_cast<wchar_t>(*c);
    EXPECT_EQ(VersionText(info, L"ProductName"), L"画像ローダー");
    EXPECT_EQ(VersionText(info, L"FileVersion"), version);
    EXPECT_EQ(VersionText(info, L"ProductVersion"), version);
    EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"ImageLoader.exe");
    EXPECT_EQ(VersionText(info, L"FileDescription").rfind(L"画像ローダー", 0), 0u);
}

} // namespace
