#include <gtest/gtest.h>

#include <map>
#include <string>

#include "output/destination_folder.h"
#include "output/variable_table.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace {

// The environment the tables see, and how often it was asked.
std::map<std::string, std::string> environment;
int environmentReads = 0;

bool ReadTestEnvironment(const std::string& name, std::string& value) {
    ++environmentReads;
    const auto found = environment.find(name);
    if (found == environment.end())
        return false;
    value = found->second;
    return true;
}

class VariableTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment = {
            {"TEMP", "C:\\tmp"},
            {"A", "a"},
            {"B", "b"},
            {"NEST", "%B%\\n"},
            {"PERCENT", "100%"},
            {"SELF", "%SELF%"},
            {"GROW", "g%GROW%"},
            {"PING", "%PONG%"},
            {"PONG", "%PING%"},
            {"LONG250", std::string(250, 'x')},
            {"FOLDER", "D:\\写真表"},
        };
        environmentReads = 0;
    }
    VariableTable table{ReadTestEnvironment};
};

struct ExpandCase {
    std::string text;
    std::string expected;
    int replacements;
};

TEST_F(VariableTableTest, ExpandsReferencesUntilTheFirstOneItCannot) {
    const ExpandCase cases[] = {
        {"%TEMP%\\out", "C:\\tmp\\out", 1},
        {"%NOPE%\\out", "%NOPE%\\out", 0},
        {"%A%%B%", "ab", 2},
        {"%U%%B%", "%U%%B%", 0},
        {"x%B%y%U%z%B%", "xby%U%z%B%", 1},
        {"D:\\fixed", "D:\\fixed", 0},
        {"50%", "50%", 0},
        {"%%", "%%", 0},
        // A reference inside a value is expanded too.
        {"%NEST%", "b\\n", 2},
        // The single "%" of an inserted value pairs with the next one after it: the name "x" is unknown.
        {"%PERCENT%x%B%", "100%x%B%", 1},
        {"表%B%\\%FOLDER%", "表b\\D:\\写真表", 2},
    };
    for (const ExpandCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(table.ExpandVariables(text), c.replacements) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(VariableTableTest, EndsAVariableThatRefersToItself) {
    std::string self = "%SELF%";
    EXPECT_EQ(table.ExpandVariables(self), VariableTable::MaxReplacements);
    EXPECT_EQ(self, "%SELF%");

    std::string pingPong = "%PING%";
    EXPECT_EQ(table.ExpandVariables(pingPong), VariableTable::MaxReplacements);
    EXPECT_EQ(pingPong, "%PING%");

    // Each turn adds a byte, so the length limit ends this one first.
    std::string grow = "%GROW%";
    const int replaced = table.ExpandVariables(grow);
    EXPECT_EQ(grow.size(), VariableTable::MaxTextBytes);
    EXPECT_EQ(replaced, static_cast<int>(VariableTable::MaxTextBytes) - 6);
    EXPECT_EQ(grow, std::string(VariableTable::MaxTextBytes - 6, 'g') + "%GROW%");
}

TEST_F(VariableTableTest, RefusesAnExpansionBeyondTheSettingsBuffer) {
    const std::string fits = "%LONG250%" + std::string(5, 'y');
    std::string text = fits;
    EXPECT_EQ(table.ExpandVariables(text), 1);
    EXPECT_EQ(text, std::string(250, 'x') + "yyyyy");
    EXPECT_EQ(text.size(), VariableTable::MaxTextBytes);

    const std::string tooLong = "%LONG250%" + std::string(6, 'y');
    text = tooLong;
    EXPECT_EQ(table.ExpandVariables(text), 0);
    EXPECT_EQ(text, tooLong);
}

TEST_F(VariableTableTest, KeepsWhatTheEnvironmentGaveAndFindsItInAnyCase) {
    ASSERT_NE(table.LookupVariable("TEMP"), nullptr);
    EXPECT_EQ(environmentReads, 1);
    environment["TEMP"] = "changed";
    const std::string* kept = table.LookupVariable("temp");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(*kept, "C:\\tmp");
    EXPECT_EQ(environmentReads, 1);
    EXPECT_EQ(table.FindVariable("Temp"), 0);

    // An unknown name is asked for every time, so it is found once the environment has it.
    EXPECT_EQ(table.LookupVariable("LATER"), nullptr);
    EXPECT_EQ(table.LookupVariable("LATER"), nullptr);
    EXPECT_EQ(environmentReads, 3);
    EXPECT_EQ(table.FindVariable("LATER"), -1);
    environment["LATER"] = "now";
    ASSERT_NE(table.LookupVariable("LATER"), nullptr);
    EXPECT_EQ(*table.LookupVariable("later"), "now");
}

TEST_F(VariableTableTest, SetVariableReplacesNameAndValueOrAppends) {
    table.SetVariable("Data", "1");
    table.SetVariable("other", "2");
    table.SetVariable("DATA", "3");
    EXPECT_EQ(table.FindVariable("data"), 0);
    EXPECT_EQ(table.FindVariable("OTHER"), 1);
    EXPECT_EQ(*table.LookupVariable("data"), "3");
    std::string text = "%data%%Other%";
    EXPECT_EQ(table.ExpandVariables(text), 2);
    EXPECT_EQ(text, "32");
    EXPECT_EQ(environmentReads, 0);
}

TEST(ProgramVariables, ReadsTheProcessEnvironment) {
#ifdef _WIN32
    SetEnvironmentVariableW(L"IMAGELOADER_TEST_FOLDER", L"D:\\写真表");
#else
    setenv("IMAGELOADER_TEST_FOLDER", "D:\\写真表", 1);
#endif
    std::string text = "%IMAGELOADER_TEST_FOLDER%\\out";
    EXPECT_EQ(ProgramVariables().ExpandVariables(text), 1);
    EXPECT_EQ(text, "D:\\写真表\\out");
}

#ifdef _WIN32
// A value becomes part of a folder path: a character code page 932 has no place for must not turn
// into a look-alike (the yen sign into the separator byte, an accented letter into a plain one), so
// such a value counts as unset.
TEST(EnvironmentValues, AValueCodePage932CannotHoldIsNotUsed) {
    const struct {
        const char* name;
        const wchar_t* value;
        const char* expanded;
    } cases[] = {
        {"accent", L"D:\\caf\u00e9", "%IMAGELOADER_TEST_VALUE%\\out"},
        {"yen sign", L"D:\\a\u00a5b", "%IMAGELOADER_TEST_VALUE%\\out"},
        {"kanji", L"D:\\\u8868", "D:\\表\\out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetEnvironmentVariableW(L"IMAGELOADER_TEST_VALUE", c.value);
        VariableTable fresh;
        std::string text = "%IMAGELOADER_TEST_VALUE%\\out";
        fresh.ExpandVariables(text);
        EXPECT_EQ(text, c.expanded);
    }
}
#endif

TEST_F(VariableTableTest, DefaultFolderIsRelativeToTheSettingsFileOrExpanded) {
    const struct {
        std::string settingsFile;
        std::string des;
        std::string expected;
    } cases[] = {
        {"C:\\prog\\ImageLoader.ini", ".\\images", "C:\\prog\\images"},
        {"C:\\prog\\ImageLoader.ini", ".\\表\\x", "C:\\prog\\表\\x"},
        // Only the first two characters go, whatever they are.
        {"C:\\prog\\ImageLoader.ini", "..\\x", "C:\\prog\\\\x"},
        {"C:\\prog\\ImageLoader.ini", ".", "C:\\prog"},
        {"C:\\ImageLoader.ini", ".", "C:\\"},
        {"C:\\ImageLoader.ini", ".\\d", "C:\\d"},
        // A double-byte character after the "." is dropped whole, not cut in half.
        {"C:\\prog\\ImageLoader.ini", ".表x", "C:\\prog\\x"},
        {"C:\\prog\\ImageLoader.ini", ".\\%TEMP%", "C:\\prog\\%TEMP%"},
        {"C:\\prog\\ImageLoader.ini", "%TEMP%\\out", "C:\\tmp\\out"},
        {"C:\\prog\\ImageLoader.ini", "%NOPE%\\out", "%NOPE%\\out"},
        {"C:\\prog\\ImageLoader.ini", "C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ",
         "C:\\Program Files\\Tamvik\\Zaduzevor\\data\\Backimage\\デジカメ"},
        {"C:\\prog\\ImageLoader.ini", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultDestinationFolder(c.des, c.settingsFile, table), c.expected) << c.des;
}

} // namespace
