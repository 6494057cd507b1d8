#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/settings.h"
#include "platform/file_stream.h"
#include "platform/text.h"

namespace {

std::string TempFolder() {
    wchar_t buffer[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buffer);
    return platform::Narrow(buffer);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    platform::FilePtr file = platform::OpenFile(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
}

// The platform's own reading of the same file: what a user who edits the file by hand expects.
std::string PlatformText(const std::string& path, const char* key, const char* defaultText) {
    wchar_t buffer[256] = {};
    GetPrivateProfileStringW(L"data", platform::Widen(key).c_str(), platform::Widen(defaultText).c_str(),
                             buffer, 256, platform::Widen(path).c_str());
    return platform::Narrow(buffer);
}

int PlatformInt(const std::string& path, const char* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntW(L"data", platform::Widen(key).c_str(), defaultValue,
                                                  platform::Widen(path).c_str()));
}

class SettingsFile : public ::testing::Test {
protected:
    // Every case gets a file of its own: the platform keeps recently read files cached, and a file
    // rewritten within the same second could be served from that cache.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = TempFolder() + "settings_" + name + ".ini";
        WriteBytes(path, bytes);
        settingsPath = platform::SystemPath(path);
        return path;
    }
};

struct FormatCase {
    const char* name;
    std::string file;
    const char* key;
};

std::string Repeat(char c, size_t count) { return std::string(count, c); }

const FormatCase FormatCases[] = {
    {"plain", "[data]\r\npd=63.5\r\n", "pd"},
    {"line_feeds_only", "[data]\npd=63.5\nbMaxScreen=0\n", "bMaxScreen"},
    {"no_final_line_end", "[data]\r\npd=63.5", "pd"},
    {"blank_lines", "\r\n\r\n[data]\r\n\r\n\r\npd=63.5\r\n\r\n", "pd"},
    {"comment_line_skipped", "[data]\r\n;pd=1\r\npd=2\r\n", "pd"},
    {"comment_line_only", "[data]\r\n;pd=1\r\n", "pd"},
    {"indented_comment", "[data]\r\n  ;pd=1\r\n", "pd"},
    {"spaces_around_equals", "[data]\r\npd = 63.5 \r\n", "pd"},
    {"tabs_around_equals", "[data]\r\n\tpd\t=\t63.5\t\r\n", "pd"},
    {"indented_section", "  [data]  \r\npd=1\r\n", "pd"},
    {"text_after_section", "[data] ; settings\r\npd=1\r\n", "pd"},
    {"double_quotes", "[data]\r\npd=\"63.5\"\r\n", "pd"},
    {"single_quotes", "[data]\r\npd='63.5'\r\n", "pd"},
    {"quotes_inside_blanks", "[data]\r\npd= \" 63.5 \" \r\n", "pd"},
    {"mismatched_quotes", "[data]\r\npd=\"63.5'\r\n", "pd"},
    {"opening_quote_only", "[data]\r\npd=\"63.5\r\n", "pd"},
    {"empty_quotes", "[data]\r\npd=\"\"\r\n", "pd"},
    {"quote_inside", "[data]\r\nimageLibrary=C:\\\"a\"\r\n", "imageLibrary"},
    {"later_duplicate_section_key_in_first", "[data]\r\npd=1\r\n[other]\r\nx=0\r\n[data]\r\npd=2\r\n", "pd"},
    {"later_duplicate_section_key_in_second", "[data]\r\nx=1\r\n[other]\r\n[data]\r\npd=2\r\n", "pd"},
    {"later_duplicate_key", "[data]\r\npd=1\r\npd=2\r\n", "pd"},
    {"key_outside_any_section", "pd=1\r\n[data]\r\nx=2\r\n", "pd"},
    {"key_in_other_section", "[other]\r\npd=1\r\n[data]\r\n", "pd"},
    {"section_and_key_case", "[DATA]\r\nPD=1\r\n", "pd"},
    {"mixed_case", "[Data]\r\npD=1\r\n", "pd"},
    {"key_without_equals", "[data]\r\npd\r\n", "pd"},
    {"key_without_equals_then_with", "[data]\r\npd\r\npd=2\r\n", "pd"},
    {"carriage_returns_only", "[data]\rpd=1\rx=2\r", "pd"},
    {"section_without_bracket", "[data\r\npd=1\r\n", "pd"},
    {"bracket_inside_section_name", "[data]]\r\npd=1\r\n", "pd"},
    {"utf8_byte_order_mark", "\xEF\xBB\xBF[data]\r\npd=1\r\n", "pd"},
    {"utf8_byte_order_mark_japanese", "\xEF\xBB\xBF[data]\r\ndes=\xE7\x94\xBB\xE5\x83\x8F\xE8\xA1\xA8\r\n",
     "des"},
    {"utf16_byte_order_mark",
     std::string("\xFF\xFE[\0d\0a\0t\0a\0]\0\r\0\n\0d\0e\0s\0=\0\x3B\x75\xCF\x50", 30), "des"},
    {"end_of_file_mark", "[data]\r\npd=1\x1A", "pd"},
    {"null_byte_in_value",
     std::string("[data]\r\npd=6\0"
                 "3\r\n",
                 17),
     "pd"},
    {"empty_value", "[data]\r\npd=\r\n", "pd"},
    {"equals_in_value", "[data]\r\ndes=a=b\r\n", "des"},
    {"trailing_comment_is_value", "[data]\r\npd=63.5 ; typed\r\n", "pd"},
    {"long_value", "[data]\r\nimageLibrary=" + Repeat('x', 300) + "\r\n", "imageLibrary"},
    {"exactly_255", "[data]\r\nimageLibrary=" + Repeat('y', 255) + "\r\n", "imageLibrary"},
    {"empty_file", "", "pd"},
    {"section_without_keys", "[data]\r\n", "pd"},
    {"spaces_inside_section_name", "[ data ]\r\npd=1\r\n", "pd"},
    {"blanks_inside_key", "[data]\r\np d=1\r\n", "pd"},
    {"integer_with_letters", "[data]\r\nbMaxScreen=12abc\r\n", "bMaxScreen"},
    {"integer_negative_after_blank", "[data]\r\nbMaxScreen= -3\r\n", "bMaxScreen"},
    {"integer_letters_only", "[data]\r\nbMaxScreen=abc\r\n", "bMaxScreen"},
    {"integer_empty", "[data]\r\nbMaxScreen=\r\n", "bMaxScreen"},
    {"integer_hexadecimal", "[data]\r\nbMaxScreen=0x10\r\n", "bMaxScreen"},
    {"integer_hexadecimal_letters", "[data]\r\nbMaxScreen=0xfF\r\n", "bMaxScreen"},
    {"integer_hexadecimal_capital_x", "[data]\r\nbMaxScreen=0X10\r\n", "bMaxScreen"},
    {"integer_negative_hexadecimal", "[data]\r\nbMaxScreen=-0x1\r\n", "bMaxScreen"},
    {"integer_octal", "[data]\r\nbMaxScreen=0o17\r\n", "bMaxScreen"},
    {"integer_binary", "[data]\r\nbMaxScreen=0b101\r\n", "bMaxScreen"},
    {"integer_leading_zero", "[data]\r\nbMaxScreen=010\r\n", "bMaxScreen"},
    {"integer_prefix_only", "[data]\r\nbMaxScreen=0x\r\n", "bMaxScreen"},
    {"integer_blank_after_sign", "[data]\r\nbMaxScreen=- 3\r\n", "bMaxScreen"},
    {"integer_plus_sign", "[data]\r\nbMaxScreen=+5\r\n", "bMaxScreen"},
    {"integer_quoted", "[data]\r\nbMaxScreen=\"4\"\r\n", "bMaxScreen"},
    {"integer_sign_only", "[data]\r\nbMaxScreen=-\r\n", "bMaxScreen"},
    {"integer_decimal", "[data]\r\nbMaxScreen=2.9\r\n", "bMaxScreen"},
    // Files that no editor writes: overlong lines, NUL bytes.
    {"overlong_line_before_key", "[data]\r\n" + Repeat('x', 70000) + "\r\npd=1\r\n", "pd"},
    {"overlong_value", "[data]\r\ndes=" + Repeat('v', 70000) + "\r\npd=1\r\n", "des"},
    {"overlong_section_name", "[" + Repeat('s', 70000) + "]\r\npd=1\r\n[data]\r\npd=2\r\n", "pd"},
    {"null_byte_in_key", std::string("[data]\r\np\0d=1\r\npd=2\r\n", 21), "pd"},
    {"null_byte_in_section", std::string("[da\0ta]\r\npd=1\r\n", 15), "pd"},
};

TEST_F(SettingsFile, ReadsAsThePlatformReadsTheSameFile) {
    int index = 0;
    for (const FormatCase& c : FormatCases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(std::to_string(index++) + "_" + c.name, c.file);
        EXPECT_EQ(ReadSettingText(c.key, "default"), PlatformText(path, c.key, "default"));
        EXPECT_EQ(ReadSettingInt(c.key, 7), PlatformInt(path, c.key, 7));
        EXPECT_EQ(ReadSettingInt(c.key, -2), PlatformInt(path, c.key, -2));
    }
}

TEST_F(SettingsFile, AUnicodeLineCodePage932CannotHoldReadsAsMissing) {
    // UTF-8 files with a byte order mark: "é" is C3 A9, "¥" (U+00A5) C2 A5. A look-alike such as
    // C:\Cafe or C:\a\b would name another folder than the one written.
    const struct {
        const char* name;
        std::string file;
        const char* key;
        const char* expected;
    } cases[] = {
        {"accent", "\xEF\xBB\xBF[data]\r\ndes=C:\\Caf\xC3\xA9\r\npd=61.5\r\n", "des", "default"},
        {"accent_other_keys_stay", "\xEF\xBB\xBF[data]\r\ndes=C:\\Caf\xC3\xA9\r\npd=61.5\r\n", "pd", "61.5"},
        {"yen_sign",
         "\xEF\xBB\xBF[data]\r\nimageLibrary=C:\\a\xC2\xA5"
         "b\r\n",
         "imageLibrary", "default"},
        {"japanese_stays", "\xEF\xBB\xBF[data]\r\ndes=C:\\\xE8\xA1\xA8\r\n", "des", "C:\\\x95\x5C"},
        // The keys below a section line that cannot be held belong to that section, not to the one above.
        {"section_line", "\xEF\xBB\xBF[data]\r\npd=61.5\r\n[dat\xC3\xA9]\r\nimageLibrary=C:\\x\r\n", "imageLibrary",
         "default"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("inexact_" + std::to_string(index++) + "_" + c.name, c.file);
        EXPECT_EQ(ReadSettingText(c.key, "default"), c.expected);
    }
}

TEST_F(SettingsFile, IsReadFromAFolderCodePage932CannotName) {
    const std::wstring folder = platform::Widen(TempFolder()) + L"設定 José";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\ImageLoader.ini";
    {
        platform::FilePtr out(_wfopen(file.c_str(), L"wb"));
        ASSERT_NE(out, nullptr);
        std::fputs("[data]\r\npd=58.5\r\n", out.get());
    }
    settingsPath = platform::SystemPath(file);
    EXPECT_EQ(ReadSettingText("pd", "50.0"), "58.5");
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST_F(SettingsFile, KeepsLongNumbersInsteadOfWrappingThemAround) {
    // The platform wraps 2^32 around to 0 and reads only the first 29 characters of a number; either
    // would switch a flag off that the user wrote as switched on.
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"4294967296", INT_MAX},
        {"-4294967296", INT_MIN},
        {"0x100000000", INT_MAX},
        {"000000000000000000000000000000001", 1},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Write("long_number_" + std::to_string(index++),
              std::string("[data]\r\nbMaxScreen=") + c.value + "\r\n");
        EXPECT_EQ(ReadSettingInt("bMaxScreen", 1), c.expected);
    }
}

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    settingsPath = platform::SystemPath(TempFolder() + "settings_that_does_not_exist.ini");
    DeleteFileW(settingsPath.Native().c_str());
    EXPECT_EQ(ReadSettingText("pd", "50.0"), "50.0");
    EXPECT_EQ(ReadSettingText("imageLibrary", ""), "");
    EXPECT_EQ(ReadSettingInt("bMaxScreen", 1), 1);
    EXPECT_EQ(ReadSettingInt("bSearchFloppy", 0), 0);
}

TEST_F(SettingsFile, ReadsCodePage932WhateverTheLocale) {
    // 表 ends in 0x5C, the byte of "\", and ソ in 0x5C too: neither may end a value or a path early.
    const std::string folder = platform::Narrow(L"D:\\デジカメ\\表ソ");
    Write("japanese", "[data]\r\ndes=" + folder + "\r\nimageLibrary= " + folder + "\\\r\n");
    EXPECT_EQ(ReadSettingText("des", ""), folder);
    EXPECT_EQ(ReadSettingText("imageLibrary", ""), folder + "\\");
}

std::string Utf16LittleEndian(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string Utf16BigEndian(const std::wstring& text) {
    std::string bytes = "\xFE\xFF";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

TEST_F(SettingsFile, JapaneseValuesReadTheSameWhateverTheEditorSavedThemAs) {
    // Every file names the same folder; 表 and ソ end in the byte of "\" in code page 932.
    const std::wstring folder = L"D:\\デジカメ\\表ソ";
    const std::wstring contents = L"[data]\r\ndes=" + folder + L"\r\npd=63.5\r\n";
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"code_page_932", platform::Narrow(contents)},
        {"utf16_little_endian_with_mark", Utf16LittleEndian(contents)},
        {"utf16_big_endian_with_mark", Utf16BigEndian(contents)},
        {"utf8_with_mark", "\xEF\xBB\xBF" + Utf8(contents)},
        {"utf8_without_mark", Utf8(contents)},
        {"utf8_without_mark_or_line_end", Utf8(L"[data]\r\ndes=" + folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("editor_") + c.name, c.file);
        EXPECT_EQ(ReadSettingText("des", ""), platform::Narrow(folder));
    }
}

TEST_F(SettingsFile, OnlyWellFormedUtf8IsTakenForUtf8) {
    // Each file holds code page 932 bytes that a UTF-8 reading would spoil.
    const std::string japanese = platform::Narrow(L"画像表ソ");
    const struct {
        const char* name;
        std::string value;
    } cases[] = {
        {"plain_code_page_932", japanese},
        // Valid UTF-8 up to the code page 932 text after it.
        {"utf8_then_code_page_932", Utf8(L"é") + japanese},
        {"code_page_932_then_utf8", japanese + Utf8(L"é")},
        // A UTF-8 lead byte whose sequence is cut short by the line end.
        {"sequence_cut_short", "\xE7\x94"},
        // The overlong form of "/" and an encoded surrogate are no well-formed UTF-8.
        {"overlong_form", "a\xC0\xAF"},
        {"encoded_surrogate", "\xED\xA0\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("not_utf8_") + c.name, "[data]\r\ndes=" + c.value + "\r\n");
        EXPECT_EQ(ReadSettingText("des", ""), c.value);
    }
}

TEST_F(SettingsFile, DropsALeadByteThatEndsAValue) {
    // Hand-edited or cut by another tool: the value's last character lacks its second byte. Kept, the
    // lone byte would pair with the "\\" the program joins after a folder and name another folder.
    const std::string folder = platform::Narrow(L"D:\\写真");
    const struct {
        const char* name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"after_japanese", folder + "\x81", folder},
        {"before_blanks", folder + "\xE0  ", folder},
        {"quoted", "\"" + folder + "\x9F\"", folder},
        {"alone", "\x81", ""},
        {"closed_by_separator", folder + "\x95\\", folder + "\x95\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string("lone_lead_byte_") + c.name, "[data]\r\ndes=" + c.value + "\r\n");
        EXPECT_EQ(ReadSettingText("des", "default"), c.expected);
    }
}

TEST_F(SettingsFile, CutsALongValueAtACharacterBoundary) {
    // 128 double-byte characters: the 255-byte limit falls in the middle of the last one but one.
    std::wstring wide(128, L'画');
    Write("long_japanese", "[data]\r\ndes=" + platform::Narrow(wide) + "\r\n");
    EXPECT_EQ(ReadSettingText("des", ""), platform::Narrow(std::wstring(127, L'画')));
}

TEST_F(SettingsFile, ReadsTheFileAgainAtEveryUse) {
    const std::string path = Write("reread", "[data]\r\npd=60.0\r\n");
    EXPECT_EQ(ReadSettingText("pd", "50.0"), "60.0");
    WriteBytes(path, "[data]\r\npd=61.5\r\n");
    EXPECT_EQ(ReadSettingText("pd", "50.0"), "61.5");
    DeleteFileW(platform::Widen(path).c_str());
    EXPECT_EQ(ReadSettingText("pd", "50.0"), "50.0");
}

struct AccessorCase {
    const char* key;
    std::string (*read)();
    std::string defaultValue;
    const char* written;
};

// Each named reader asks for its own key with its own default, and takes what the file gives.
TEST_F(SettingsFile, EachNamedReaderReadsItsKeyWithItsDefault) {
    const AccessorCase cases[] = {
        {"pd", [] { return SettingPd(); }, "50.0", "63.5"},
        {"bMaxScreen", [] { return std::to_string(SettingMaxScreen()); }, "1", "0"},
        {"bShowLast", [] { return std::to_string(SettingShowLast()); }, "1", "0"},
        {"bSearchFloppy", [] { return std::to_string(SettingSearchFloppy()); }, "0", "1"},
        {"imageLibrary", [] { return SettingImageLibrary(); }, "", "D:\\library"},
        {"des", [] { return SettingDestination(); },
         platform::Narrow(L"C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ"), "E:\\out"},
    };
    for (const AccessorCase& c : cases) {
        SCOPED_TRACE(c.key);
        Write(std::string("accessor_other_") + c.key, "[data]\r\nunrelated=7\r\n");
        EXPECT_EQ(c.read(), c.defaultValue);
        Write(std::string("accessor_") + c.key, std::string("[data]\r\n") + c.key + "=" + c.written + "\r\n");
        EXPECT_EQ(c.read(), c.written);
    }
}

struct PathCase {
    const wchar_t* executable;
    const wchar_t* settings;
};

TEST(SettingsPath, IsDerivedFromTheExecutablePath) {
    const PathCase cases[] = {
        {L"C:\\Tools\\ImageLoader.exe", L"C:\\Tools\\ImageLoader.ini"},
        {L"C:\\Tools\\ImageLoader.EXE", L"C:\\Tools\\ImageLoader.ini"},
        {L"C:\\Tools\\Image.Loader.exe", L"C:\\Tools\\Image.Loader.ini"},
        {L"C:\\Tools.v2\\ImageLoader.exe", L"C:\\Tools.v2\\ImageLoader.ini"},
        {L"C:\\Tools\\ImageLoader", L"C:\\Tools\\ImageLoaderini"},
        {L"C:\\Tools\\ImageLoader.", L"C:\\Tools\\ImageLoader.ini"},
        // Without a dot in its own name the settings file stays beside the executable instead of
        // taking the name of a dotted folder above it.
        {L"C:\\Tools.v2\\ImageLoader", L"C:\\Tools.v2\\ImageLoaderini"},
        // Folders whose names code page 932 cannot hold: the file beside the program, not a look-alike.
        {L"C:\\Users\\José\\ImageLoader.exe", L"C:\\Users\\José\\ImageLoader.ini"},
        {L"C:\\a¥b.v2\\ImageLoader", L"C:\\a¥b.v2\\ImageLoaderini"},
        {L"C:\\Tools\\Café.exe", L"C:\\Tools\\Café.ini"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(platform::Narrow(c.executable));
        EXPECT_EQ(SettingsPathFor(platform::SystemPath(std::wstring(c.executable))).Native(), c.settings);
    }
}

std::string SettingsTextFor(const std::string& executable) {
    std::string text;
    EXPECT_TRUE(SettingsPathFor(platform::SystemPath(executable)).Text(text));
    return text;
}

TEST(SettingsPath, JapaneseFolderNamesStayWhole) {
    const std::string folder = platform::Narrow(L"C:\\画像表\\");
    EXPECT_EQ(SettingsTextFor(folder + "ImageLoader.exe"), folder + "ImageLoader.ini");
}

TEST(SettingsPath, ALongPathIsCutBeforeItIsDerived) {
    // The executable's path is taken into 255 bytes first, as its buffer holds no more.
    const std::string folder = "C:\\" + Repeat('f', 250) + "\\";
    const std::string cut = (folder + "ImageLoader.exe").substr(0, 255);
    EXPECT_EQ(SettingsTextFor(folder + "ImageLoader.exe"), cut + "ini");
    // Here the cut leaves "Image.Loade", whose dot is then the last one.
    const std::string dotted = "C:\\" + Repeat('g', 240) + "\\Image.Loader.exe";
    EXPECT_EQ(SettingsTextFor(dotted), "C:\\" + Repeat('g', 240) + "\\Image.ini");
}

} // namespace
