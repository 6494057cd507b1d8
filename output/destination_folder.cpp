#include "output/destination_folder.h"

#include "catalogue/path_string.h"
#include "output/variable_table.h"

namespace {

// Drops whole characters, so that a double-byte character after the "." is not split.
std::string AfterCharacters(const std::string& text, int characters) {
    size_t offset = 0;
    for (int i = 0; i < characters && offset < text.size(); ++i)
        offset += IsLeadByte(static_cast<unsigned char>(text[offset])) ? 2 : 1;
    return offset < text.size() ? text.substr(offset) : std::string();
}

} // namespace

std::string DefaultDestinationFolder(const std::string& desValue, const std::string& settingsFilePath,
                                     VariableTable& variables) {
    std::string folder = desValue;
    if (folder.empty() || folder[0] != '.') {
        variables.ExpandVariables(folder);
        return folder;
    }
    folder = settingsFilePath;
    ReplaceLastComponent(folder, nullptr, '\\');
    const std::string rest = AfterCharacters(desValue, 2);
    // "C:" alone would name the drive's current folder, not the root the settings file lies in.
    if (!rest.empty() || (!folder.empty() && folder.back() == ':'))
        AppendComponent(folder, rest, '\\');
    return folder;
}
