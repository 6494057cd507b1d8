#pragma once

#include <string>

class VariableTable;

// The folder the destination dialog offers first, from the "des" setting's value: a value beginning
// with "." names a folder relative to the settings file's folder (its first two characters, "." and
// the separator, are dropped; "." alone is that folder itself); any other value has its %NAME%
// references expanded.
std::string DefaultDestinationFolder(const std::string& desValue, const std::string& settingsFilePath,
                                     VariableTable& variables);
