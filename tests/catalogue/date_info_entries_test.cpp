#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/date_info_entries.h"
#include "catalogue/path_string.h"

namespace {

ImageEntry Entry(const std::string& path, int rotation, int selected, const std::string& note,
                 const std::vector<std::string>& comments = {}) {
    ImageEntry entry;
    entry.path = path;
    entry.rotation = rotation;
    entry.selected = selected;
    entry.note = note;
    for (const std::string& comment : comments)
        entry.comments.Add(comment);
    return entry;
}

std::vector<std::string> Lines(const std::vector<ImageEntry>& entries) {
    std::vector<std::string> lines;
    for (const ImageEntry& entry : entries) {
        for (const std::string& comment : entry.comments)
            lines.push_back(comment);
        lines.push_back(LastComponent(entry.path, '\\') + "," + std::to_string(entry.rotation) + "," +
                        std::to_string(entry.selected) + "," + entry.note);
    }
    return lines;
}

struct MergeCase {
    const char* what;
    std::vector<ImageEntry> former;
    std::vector<ImageEntry> filed;
    std::vector<std::string> expected;
};

TEST(MergeDateFolderEntries, ListsEachPictureOnceFormerEntriesFirst) {
    const MergeCase cases[] = {
        {"new pictures follow the former entries",
         {Entry("x.jpg", 0, 1, "one", {"/kept"}), Entry("y.jpg", 90, 0, ""), Entry("z.jpg", 0, 0, "three")},
         {Entry("E:\\dcim\\100ABCDE\\p.jpg", 0, 1, ""), Entry("E:\\dcim\\100ABCDE\\r.jpg", 180, 1, "")},
         {"/kept", "x.jpg,0,1,one", "y.jpg,90,0,", "z.jpg,0,0,three", "p.jpg,0,1,", "r.jpg,180,1,"}},
        {"a listed name takes its place, with its comments",
         {Entry("x.jpg", 0, 1, "one"), Entry("y.jpg", 90, 0, "old", {"/about y", "/more"}), Entry("z.jpg", 0, 0, "")},
         {Entry("E:\\dcim\\100ABCDE\\y.jpg", -90, 1, "new"), Entry("E:\\dcim\\100ABCDE\\w.jpg", 0, 1, "")},
         {"x.jpg,0,1,one", "/about y", "/more", "y.jpg,-90,1,new", "z.jpg,0,0,", "w.jpg,0,1,"}},
        {"names in either case are one file, spelt as listed",
         {Entry("IMG_0001.JPG", 0, 0, "")},
         {Entry("E:\\dcim\\100ABCDE\\img_0001.jpg", 90, 1, "")},
         {"IMG_0001.JPG,90,1,"}},
        // "ア" is 0x83 0x41 and "ヂ" 0x83 0x61: their trail bytes differ like "A" and "a".
        {"double-byte names are not folded",
         {Entry("ア.jpg", 0, 0, "")},
         {Entry("E:\\dcim\\100ABCDE\\ヂ.jpg", 0, 1, "")},
         {"ア.jpg,0,0,", "ヂ.jpg,0,1,"}},
        {"two pictures of one name: the later was copied last",
         {},
         {Entry("E:\\dcim\\100ABCDE\\a.jpg", 0, 1, "first"), Entry("E:\\dcim\\101ABCDE\\a.jpg", 90, 1, "second")},
         {"a.jpg,90,1,second"}},
        {"a name listed twice before is listed once",
         {Entry("a.jpg", 0, 1, "", {"/first"}), Entry("b.jpg", 0, 0, ""), Entry("a.jpg", 0, 1, "", {"/second"})},
         {Entry("E:\\dcim\\100ABCDE\\a.jpg", 180, 1, "")},
         {"/first", "/second", "a.jpg,180,1,", "b.jpg,0,0,"}},
        {"the picture's own comments join the listed ones once",
         {Entry("a.jpg", 0, 1, "", {"/same"})},
         {Entry("E:\\dcim\\100ABCDE\\a.jpg", 0, 1, "", {"/same", "/own"})},
         {"/same", "/own", "a.jpg,0,1,"}},
        {"nothing filed", {Entry("a.jpg", 0, 1, "")}, {}, {"a.jpg,0,1,"}},
    };
    for (const MergeCase& c : cases) {
        std::vector<const ImageEntry*> filed;
        for (const ImageEntry& entry : c.filed)
            filed.push_back(&entry);
        EXPECT_EQ(Lines(MergeDateFolderEntries(c.former, filed)), c.expected) << c.what;
    }
}

} // namespace
