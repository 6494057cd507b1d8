#pragma once

#include <string>
#include <vector>

// Names and values for %NAME% references (code page 932). A name asked for the first time is looked up
// in the process environment and kept, so later references use the kept value.
class VariableTable {
public:
    // Reads a variable of the process environment; false when it is not set.
    using EnvironmentReader = bool (*)(const std::string& name, std::string& value);

    VariableTable();
    explicit VariableTable(EnvironmentReader reader);

    // Index of the entry whose name equals name in ASCII letters of either case, or -1.
    int FindVariable(const std::string& name) const;
    // Replaces the entry of that name, its spelling included, or appends a new one.
    void SetVariable(const std::string& name, const std::string& value);
    // The kept value, else the environment's (then kept); null when neither has the name.
    const std::string* LookupVariable(const std::string& name);

    // Replaces %NAME% references in text, in place, and returns how many it replaced. It stops, leaving
    // the rest as it stands, at the first reference without a closing "%" or whose name is unknown, at
    // the first replacement that would make the text longer than MaxTextBytes, and after
    // MaxReplacements replacements. An inserted value is scanned again, so references inside values
    // are expanded too; the limit ends a variable that refers to itself.
    int ExpandVariables(std::string& text);

    // The settings buffer the text comes from holds 255 bytes and a terminator.
    static constexpr size_t MaxTextBytes = 255;
    static constexpr int MaxReplacements = 256;

private:
    EnvironmentReader readEnvironment;
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// The one table of the program, kept for its whole run.
VariableTable& ProgramVariables();
