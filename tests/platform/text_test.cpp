#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "platform/window_text.h"

namespace {

// "画像フォルダ表" : 表 is 0x95 0x5C in code page 932, a trail byte equal to the path separator.
const wchar_t* const JapaneseName = L"画像フォルダ表";

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

TEST(CodePage, SystemCodePageIsNotJapaneseHere) {
    // Guards the meaning of the tests below: they prove independence from the locale only when the
    // process's ANSI code page is not 932.
    EXPECT_NE(GetACP(), 932u);
}

TEST(CodePage, ConvertsExplicitlyAsCodePage932) {
    const std::string narrow = platform::Narrow(JapaneseName);
    const std::string expected = "\x89\xe6\x91\x9c\x83\x74\x83\x48\x83\x8b\x83\x5f\x95\x5c";
    EXPECT_EQ(narrow, expected);
    EXPECT_EQ(platform::Widen(narrow), JapaneseName);
    EXPECT_EQ(platform::Widen(""), L"");
}

TEST(CodePage, ExactConversionsRoundTripWhatCodePage932Holds) {
    const struct {
        const char* name;
        const wchar_t* text;
        std::string bytes;
    } cases[] = {
        {"ascii", L"IMG_0001.JPG ~!#$%&'()-@^_`{}", "IMG_0001.JPG ~!#$%&'()-@^_`{}"},
        {"separator", L"C:\\dcim\\100ABCDE", "C:\\dcim\\100ABCDE"},
        {"kanji", L"表", "\x95\x5C"},
        {"katakana", L"ソ", "\x83\x5C"},
        {"second_byte_5c", L"―ソ十能表", "\x81\x5C\x83\x5C\x8F\x5C\x94\x5C\x95\x5C"},
        {"half_width_katakana", L"ｱｲｳﾟ", "\xB1\xB2\xB3\xDF"},
        {"full_width_tilde", L"～", "\x81\x60"},
        {"japanese_path", L"C:\\画像\\表紙.JPG", "C:\\\x89\xE6\x91\x9C\\\x95\x5C\x8E\x86.JPG"},
        {"empty", L"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string narrow = "untouched";
        ASSERT_TRUE(platform::NarrowExact(c.text, narrow));
        EXPECT_EQ(narrow, c.bytes);
        std::wstring wide = L"untouched";
        ASSERT_TRUE(platform::WidenExact(narrow, wide));
        EXPECT_EQ(wide, c.text);
    }
}

TEST(CodePage, ExactConversionsFailOnWhatCodePage932CannotHold) {
    const struct {
        const char* name;
        std::wstring text;
        // What the text becomes where it is only shown: never a look-alike, above all never "\".
        std::string shown;
    } cases[] = {
        {"yen_sign", L"a\u00A5b.JPG", "a?b.JPG"},
        {"e_acute", L"Caf\u00E9.JPG", "Caf?.JPG"},
        {"a_umlaut", L"101\u00C4BCDE", "101?BCDE"},
        {"wave_dash", L"\u301C", "?"},
        {"emoji", L"x\U0001F600", "x??"},
        {"unpaired_high_surrogate", std::wstring(L"a") + wchar_t(0xD800) + L"b", "a?b"},
        {"unpaired_low_surrogate", std::wstring(1, wchar_t(0xDC00)), "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string narrow = "untouched";
        EXPECT_FALSE(platform::NarrowExact(c.text, narrow));
        EXPECT_EQ(narrow, "untouched");
        EXPECT_EQ(platform::Narrow(c.text), c.shown);
    }
}

TEST(CodePage, WideningForAPathRefusesBytesThatAreNoCodePage932Text) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"lead_byte_at_the_end", "abc\x95"},
        {"lead_byte_before_a_blank", "\x95 .jpg"},
        {"undefined_double_byte", "\x85\x40.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring wide = L"untouched";
        EXPECT_FALSE(platform::WidenExact(c.bytes, wide));
        EXPECT_EQ(wide, L"untouched");
    }
}

TEST(CodePage, WindowTextRoundTrips) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const std::string text = platform::Narrow(L"選択: 3/5 画像ローダー");
    platform::WriteWindowText(window, text);
    EXPECT_EQ(platform::ReadWindowText(window), text);
    wchar_t wide[64] = {};
    GetWindowTextW(window, wide, 64);
    EXPECT_STREQ(wide, L"選択: 3/5 画像ローダー");
    DestroyWindow(window);
}

TEST(CodePage, JapanesePathsReachTheFileSystem) {
    std::string folder = TempFolder() + platform::Narrow(JapaneseName);
    ASSERT_TRUE(platform::MakeDirectory(folder) || platform::PathExists(folder));
    const std::string file = folder + "\\" + platform::Narrow(L"写真.jpg");
    {
        platform::FilePtr out = platform::OpenFile(file, "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("x", out.get());
    }
    // The names the system sees are the Japanese ones, not their bytes read in another code page.
    const std::wstring wideFile = std::wstring(platform::Widen(TempFolder())) + JapaneseName + L"\\写真.jpg";
    EXPECT_NE(GetFileAttributesW(wideFile.c_str()), INVALID_FILE_ATTRIBUTES);

    platform::FindFile find;
    ASSERT_TRUE(find.First(folder + "\\*.jpg"));
    EXPECT_EQ(find.Name(), platform::Narrow(L"写真.jpg"));
    EXPECT_FALSE(find.IsDirectory());

    EXPECT_TRUE(platform::RemoveFile(file));
    EXPECT_FALSE(platform::PathExists(file));
    RemoveDirectoryW(platform::Widen(folder).c_str());
}

TEST(CodePage, ASearchPassesOverNamesCodePage932CannotHold) {
    const std::wstring folder = platform::Widen(TempFolder()) + L"find_inexact";
    const std::wstring files[] = {L"Caf\u00E9.JPG", L"a\u00A5b.JPG", L"Cafe.JPG", L"表.JPG"};
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\101\u00C4BCDE").c_str(), nullptr);
    for (const std::wstring& name : files)
        CloseHandle(CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string pattern = platform::Narrow(folder) + "\\";

    const auto names = [](platform::FindFile& find, bool found) {
        std::vector<std::string> seen;
        for (; found; found = find.Next())
            seen.push_back(find.Name());
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    platform::FindFile all;
    EXPECT_EQ(names(all, all.First(pattern + "*")),
              (std::vector<std::string>{".", "..", "Cafe.JPG", platform::Narrow(L"表.JPG")}));
    platform::FindFile cafe;
    EXPECT_EQ(names(cafe, cafe.First(pattern + "Caf?.JPG")), std::vector<std::string>{"Cafe.JPG"});
    // When every match is such a name, the search finds nothing at all.
    platform::FindFile onlyInexact;
    EXPECT_FALSE(onlyInexact.First(pattern + "a*.JPG"));
    platform::FindFile folderOnly;
    EXPECT_FALSE(folderOnly.First(pattern + "101*"));

    for (const std::wstring& name : files)
        DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW((folder + L"\\101\u00C4BCDE").c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace
