#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The value of one IFD entry in the forms the shooting information needs.
struct TagValue {
    // 0: no value; 1: bytes (text); 4: 32-bit integers.
    int width = 0;
    // The value of an entry that holds a single integer; extracting a text or several values leaves
    // it as it was.
    std::int32_t number = 0;
    // How many elements the value holds: bytes for width 1, integers for width 4 with several values
    // (a rational holds two, numerator first); 0 for a single integer, which is in number.
    int count = 0;
    // Width 1: the bytes, without the stored terminator of a text.
    std::string bytes;
    // Width 4 with several values.
    std::vector<std::int32_t> elements;

    // A tag that should hold one number may hold several; its first value stands for it then.
    std::int32_t FirstNumber() const { return elements.empty() ? number : elements.front(); }
};
