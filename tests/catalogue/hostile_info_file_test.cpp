#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/info_file.h"
#include "catalogue_fixture.h"
#include "platform/text.h"

// Information files that a crashed program, a careless editor or a hostile card may leave in a folder,
// read the way "画像指定" and folder stepping read them: each gives its defined pictures and nothing
// outside the folder.

namespace {

const std::string Header = "// image loader information file";

// Each picture as name,rotation,selected,note[comments], the path's folder left off.
std::string Describe(const std::vector<ImageEntry>& pictures, const std::string& folder) {
    std::string text;
    for (const ImageEntry& entry : pictures) {
        const std::string name = entry.path.compare(0, folder.size() + 1, folder + "\\") == 0
                                     ? entry.path.substr(folder.size() + 1)
                                     : "outside:" + entry.path;
        text += name + "," + std::to_string(entry.rotation) + "," + std::to_string(entry.selected) + "," + entry.note;
        for (const std::string& comment : entry.comments)
            text += "[" + comment + "]";
        text += "\n";
    }
    return text;
}

std::string Lines(const std::vector<std::string>& lines) { return fixture::JoinLines(lines); }

} // namespace

TEST(HostileInfoFiles, GiveTheirDefinedPictures) {
    const std::string folder = fixture::FreshFolder("hostile_info_file");
    fixture::MakeFile(folder + "\\a.jpg", 0);
    fixture::MakeFile(folder + "\\b.jpg", 1);
    // A folder named "・" (0x81 0x45) with a picture: a name that hid a separator behind a lead byte
    // would reach it.
    const std::string dot = platform::Narrow(L"\x30FB");
    fixture::MakeFolder(folder + "\\" + dot);
    fixture::MakeFile(folder + "\\" + dot + "\\b.jpg", 2);

    const std::string x31(31, 'x');
    const std::string longComment = "/" + std::string(1500, 'c');
    const std::string fullComment = "/" + std::string(1022, 'c');
    struct Case {
        const char* name;
        std::string contents;
        std::string pictures;
    };
    const Case cases[] = {
        {"intact", Lines({Header, "2", "a.jpg,90,1,", "b.jpg,0,0,memo"}), "a.jpg,90,1,\nb.jpg,0,0,memo\n"},
        // Lines longer than 1023 bytes go on as lines of their own, which hold no entry here.
        {"overlong entry line", Lines({Header, "2", "a.jpg,90,1," + std::string(2000, 'x'), "b.jpg,0,0,memo"}),
         "a.jpg,90,1," + x31 + "\nb.jpg,0,0,memo\n"},
        {"overlong comment line: its rest is a rejected line that takes the comment along",
         Lines({Header, "1", longComment, "a.jpg,0,1,"}), "a.jpg,0,1,\n"},
        {"comment line of 1023 bytes", Lines({Header, "1", fullComment, "a.jpg,0,1,"}),
         "a.jpg,0,1,[" + fullComment + "]\n"},
        {"overlong count line", Lines({Header, std::string(3000, '9'), "a.jpg,0,1,", "b.jpg,0,0,"}),
         "a.jpg,0,1,\nb.jpg,0,0,\n"},
        {"no line end at the end", Header + "\r\n2\r\na.jpg,0,1,\r\nb.jpg,0,0,last", "a.jpg,0,1,\nb.jpg,0,0,last\n"},
        {"line feeds and carriage returns alone", Header + "\r2\ra.jpg,0,1,\r", ""},
        {"NUL bytes",
         Lines({Header, std::string("2\0x", 3), std::string("a\0.jpg,0,1,", 11), std::string("b.jpg,0,0,n\0te", 14)}),
         std::string("b.jpg,0,0,n\0te\n", 15)},
        // Bytes that are no code page 932 text.
        {"a lead byte before a separator", Lines({Header, "2", "\x81/b.jpg,0,1,", "a.jpg,0,0,"}), "a.jpg,0,0,\n"},
        {"a lead byte at the end of a name", Lines({Header, "2", "a.jpg\x81,0,1,", "b.jpg,0,0,"}), "b.jpg,0,0,\n"},
        {"a note cut inside a double-byte character",
         Lines({Header, "1", "a.jpg,0,0," + std::string(30, 'n') + "\x95\x5C"}),
         "a.jpg,0,0," + std::string(30, 'n') + "\n"},
        {"names that leave the folder",
         Lines({Header, "4", "..\\a.jpg,0,1,", "..,0,1,", dot + "\\b.jpg,0,1,", "C:\\a.jpg,0,1,"}), ""},
        {"a count beyond int", Lines({Header, "99999999999999999999", "a.jpg,0,1,"}), "a.jpg,0,1,\n"},
        {"a count below int", Lines({Header, "-99999999999999999999", "a.jpg,0,1,"}), ""},
        {"more lines than the count", Lines({Header, "1", "b.jpg,0,1,", "a.jpg,0,1,"}), "b.jpg,0,1,\n"},
    };
    const std::string infoPath = folder + "\\_imageloader.txt";
    for (const Case& c : cases) {
        fixture::WriteBytes(infoPath, c.contents);
        EXPECT_EQ(Describe(ReadInfoFile(infoPath, &folder), folder), c.pictures) << c.name;
    }
    fixture::RemoveTree(folder);
}
