#include "output/variable_table.h"

#include "platform/environment.h"
#include "text/ascii_text.h"

VariableTable::VariableTable() : VariableTable(platform::ReadEnvironmentVariable) {}

VariableTable::VariableTable(EnvironmentReader reader) : readEnvironment(reader) {}

int VariableTable::FindVariable(const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (text::EqualsIgnoringAsciiCase(names[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

void VariableTable::SetVariable(const std::string& name, const std::string& value) {
    const int found = FindVariable(name);
    if (found < 0) {
        names.push_back(name);
        values.push_back(value);
        return;
    }
    names[static_cast<size_t>(found)] = name;
    values[static_cast<size_t>(found)] = value;
}

const std::string* VariableTable::LookupVariable(const std::string& name) {
    int found = FindVariable(name);
    if (found < 0) {
        std::string value;
        // A name the environment does not know is not kept, so it is asked for again next time.
        if (!readEnvironment(name, value))
            return nullptr;
        SetVariable(name, value);
        found = FindVariable(name);
    }
    return &values[static_cast<size_t>(found)];
}

int VariableTable::ExpandVariables(std::string& text) {
    int replaced = 0;
    // Text before an inserted value has been scanned and is never looked at again.
    size_t from = 0;
    while (replaced < MaxReplacements) {
        // "%" is below the trail bytes of code page 932, so a byte search cannot hit half a character.
        const size_t open = text.find('%', from);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('%', open + 1);
        if (close == std::string::npos)
            break;
        const std::string* value = LookupVariable(text.substr(open + 1, close - open - 1));
        if (!value)
            break;
        const size_t expandedBytes = text.size() - (close + 1 - open) + value->size();
        // Cutting the text would give a different folder that may exist; the reference stays instead,
        // so the folder is reported missing.
        if (expandedBytes > MaxTextBytes)
            break;
        text.replace(open, close + 1 - open, *value);
        from = open;
        ++replaced;
    }
    return replaced;
}

VariableTable& ProgramVariables() {
    static VariableTable table;
    return table;
}
