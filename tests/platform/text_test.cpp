#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

} // namespace
