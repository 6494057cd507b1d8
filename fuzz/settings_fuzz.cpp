#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/path_string.h"
#include "input_file.h"
#include "settings/settings_format.h"
#include "text/ascii_text.h"

// A settings file as the program reads it: Unicode files are recognised by their byte order mark,
// every key is looked up in section "data", texts are cut to 255 bytes and integers read from the
// value's head.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    std::u16string unicode;
    settings_format::DecodeUnicodeFile(file, unicode);
    for (const char* key : {"pd", "bMaxScreen", "bShowLast", "bSearchFloppy", "imageLibrary", "des"}) {
        bool found = false;
        const std::string value = settings_format::FindValue(file, "data", key, found);
        fuzz::Expect(found || value.empty(), "a missing key has no value");
        fuzz::Expect(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                     "a value is one line of text");
        const std::string cut = CutToCharacterBoundary(value, 255);
        fuzz::Expect(cut.size() <= 255 && value.compare(0, cut.size(), cut) == 0, "a text is cut to 255 bytes");
        size_t character = 0;
        while (character < cut.size())
            character += IsLeadByte(static_cast<unsigned char>(cut[character])) ? 2 : 1;
        fuzz::Expect(character == cut.size(), "a text ends with a whole character");
        text::LeadingInteger(value, text::IntegerSyntax::Setting);
    }
    return 0;
}
