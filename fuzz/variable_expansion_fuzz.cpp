#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "input_file.h"
#include "output/destination_folder.h"
#include "output/variable_table.h"

namespace {

// The environment of one input; values may refer to other variables, themselves included.
std::map<std::string, std::string> environment;

bool ReadFuzzEnvironment(const std::string& name, std::string& value) {
    const auto found = environment.find(name);
    if (found == environment.end())
        return false;
    value = found->second;
    return true;
}

std::string_view NextLine(std::string_view& text) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

} // namespace

// The "des" setting turned into the destination dialog's first folder. The input's first line is the
// setting's value, the second the settings file's path, and every further line NAME=VALUE is a variable
// of the environment.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string des(NextLine(input));
    const std::string settingsPath(NextLine(input));
    environment.clear();
    while (!input.empty()) {
        const std::string_view line = NextLine(input);
        const size_t equals = line.find('=', 1);
        if (equals != std::string_view::npos)
            environment.emplace(line.substr(0, equals), line.substr(equals + 1));
    }

    VariableTable table(ReadFuzzEnvironment);
    std::string text = des;
    const int replaced = table.ExpandVariables(text);
    fuzz::Expect(replaced >= 0 && replaced <= VariableTable::MaxReplacements, "a bounded number of replacements");
    fuzz::Expect(replaced > 0 || text == des, "a text without replacements stays as it is");
    fuzz::Expect(replaced == 0 || text.size() <= VariableTable::MaxTextBytes,
                 "an expanded text fits the settings buffer");
    const size_t firstReference = std::min(des.find('%'), des.size());
    fuzz::Expect(text.compare(0, firstReference, des, 0, firstReference) == 0,
                 "the text before the first reference stays");

    // The program's table lives as long as the program: a second expansion sees the kept values.
    std::string again = des;
    fuzz::Expect(table.ExpandVariables(again) == replaced && again == text, "a kept value expands the same");

    VariableTable dialogTable(ReadFuzzEnvironment);
    const std::string folder = DefaultDestinationFolder(des, settingsPath, dialogTable);
    if (des.empty() || des[0] != '.')
        fuzz::Expect(folder == text, "a value not starting with \".\" is the expanded value");
    else
        fuzz::Expect(folder.size() <= settingsPath.size() + des.size(), "a relative value joins two texts");
    return 0;
}
