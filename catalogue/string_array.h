#pragma once

#include <string>
#include <vector>

// An ordered list of owned strings (code page 932), such as folder names or comment lines.
class StringArray {
public:
    std::vector<std::string> items;

    int count() const { return static_cast<int>(items.size()); }
    void Add(const std::string& text) { items.push_back(text); }
    void Clear() { items.clear(); }

    const std::string& operator[](int index) const { return items[static_cast<size_t>(index)]; }
    std::string& operator[](int index) { return items[static_cast<size_t>(index)]; }
    std::vector<std::string>::const_iterator begin() const { return items.begin(); }
    std::vector<std::string>::const_iterator end() const { return items.end(); }
};
