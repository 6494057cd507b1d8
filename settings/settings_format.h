#pragma once

#include <string>
#include <string_view>

// The private-profile ("INI") format as the platform reads it, on the raw bytes of a file.
namespace settings_format {

// Value of key in section, or found = false. Section and key compare without regard to ASCII case;
// the first section of that name and the first such key in it count. Blanks around the key and the
// value go, and so does one pair of matching quotes around the value.
std::string FindValue(std::string_view file, std::string_view section, std::string_view key, bool& found);

// A file saved as Unicode, UTF-16 or UTF-8 with a byte order mark, is read as such by the platform;
// so is one of well-formed UTF-8 without a mark that holds more than ASCII, as an editor that saves
// UTF-8 by default writes it. True with its text as UTF-16 code units, false for a file to be read
// as plain code page 932 bytes.
bool DecodeUnicodeFile(std::string_view file, std::u16string& text);

} // namespace settings_format
