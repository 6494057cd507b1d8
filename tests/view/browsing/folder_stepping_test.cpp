/*
 * Checks which folder a step loads, using a fake probe held in memory, so no row depends on a
 * disk. Siblings builds the navigation state and FakeFolders answers what each path holds; the
 * stepping functions get both, and the tests compare what they return with the folderName they
 * leave in the navigation. Because a step changes the navigation it is given, each row and each
 * direction starts from a newly built one. The last test covers the choice between a folder and
 * its first sub-folder on its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "view/browsing/folder_stepping.h"

namespace {

// Folders under P, described by what stepping asks of them: "A" holds pictures, "B/100XYZ" gives B a
// first sub-folder 100XYZ with pictures, "B/!sub" one without. A folder not described holds nothing.
class FakeFolders : public PictureFolderProbe {
public:
    // Splits each entry at its first slash. "A" records P\A as holding pictures; "B/100XYZ"
    // records P\B\100XYZ as the first sub-folder of P\B and as holding pictures; "B/!sub" drops
    // the mark and records P\B\sub as the first sub-folder only. In the last two P\B itself gets
    // no pictures; that takes a separate entry "B".
    explicit FakeFolders(const std::vector<std::string>& layout) {
        for (const std::string& entry : layout) {
            const size_t slash = entry.find('/');
            if (slash == std::string::npos) {
                withPictures.emplace(Path(entry), true);
                continue;
            }
            const std::string parent = Path(entry.substr(0, slash));
            const std::string child = entry.substr(slash + 1);
            const bool empty = child[0] == '!';
            const std::string subfolder = parent + "\\" + child.substr(empty ? 1 : 0);
            // emplace leaves an existing key alone, so of several entries for one parent the first
            // in the layout stays its first sub-folder.
            firstSubfolder.emplace(parent, subfolder);
            if (!empty)
                withPictures.emplace(subfolder, true);
        }
    }

    // Answers from the two maps independently, so a folder can have both pictures and a
    // sub-folder, either one, or neither. An unknown path is no error: it reads as a folder
    // without pictures.
    FolderContents Look(const std::string& folder) const override {
        ++looks;
        FolderContents contents;
        contents.holdsPictures = withPictures.count(folder) != 0;
        const auto found = firstSubfolder.find(folder);
        if (found != firstSubfolder.end())
            contents.firstSubfolder = found->second;
        return contents;
    }

    static std::string Path(const std::string& name) { return "P\\" + name; }

    // Counts the calls of Look, which is const in the interface, hence mutable. It shows how far a
    // walk went, which the loaded path alone cannot tell.
    mutable int looks = 0;

private:
    // Used as a set: Look asks only whether the key is there and does not read the value.
    std::map<std::string, bool> withPictures;
    std::map<std::string, std::string> firstSubfolder;
};

// The siblings keep the order of names, which is the order stepping walks them in. current need
// not be among them: the rows with "E:" and "X" rely on that.
FolderNavigation Siblings(const std::vector<std::string>& names, const std::string& current) {
    FolderNavigation navigation;
    navigation.parentFolder = "P";
    navigation.folderName = current;
    for (const std::string& name : names)
        navigation.siblingFolders.Add(name);
    return navigation;
}

// loaded is the full path the step answers, empty when nothing usable was found. folderName is the
// sibling the navigation stands on afterwards; it stays the sibling's name even when the pictures
// lie one level down, as with P\B\100XYZ and "B".
struct StepCase {
    const char* description;
    std::vector<std::string> siblings;
    std::vector<std::string> layout;
    std::string current;
    FolderStep step;
    std::string loaded;
    std::string folderName;
};

// A step past the last usable folder turns round instead of failing: with only A usable among A to
// D, Next from B finds C and D empty and ends at A. An empty answer does not promise an unchanged
// folderName: Last from B with nothing usable leaves "A", the far end of its walk, while Next from
// A leaves "A" because it began there.
TEST(FindFolderToLoad, TakesTheNearestUsableFolderAndTurnsBackAtTheEnd) {
    const std::vector<std::string> abc = {"A", "B", "C"};
    const StepCase cases[] = {
        {"skips an empty folder", abc, {"A", "C"}, "A", FolderStep::Next, "P\\C", "C"},
        {"skips it going back", abc, {"A", "C"}, "C", FolderStep::Previous, "P\\A", "A"},
        {"reloads the last folder", abc, {"A", "C"}, "C", FolderStep::Next, "P\\C", "C"},
        {"reloads the first folder", abc, {"A", "C"}, "A", FolderStep::Previous, "P\\A", "A"},
        {"pictures one level down", {"A", "B"}, {"A", "B/100XYZ"}, "A", FolderStep::Next, "P\\B\\100XYZ", "B"},
        {"a sub-folder without pictures", abc, {"A", "B/!sub", "C"}, "A", FolderStep::Next, "P\\C", "C"},
        {"walks back from an empty end", {"A", "B", "C", "D"}, {"A", "B"}, "B", FolderStep::Next, "P\\B", "B"},
        {"walks back past the one shown", {"A", "B", "C", "D"}, {"A"}, "B", FolderStep::Next, "P\\A", "A"},
        {"walks forward from an empty start", {"A", "B", "C", "D"}, {"C", "D"}, "C", FolderStep::Previous, "P\\C",
         "C"},
        {"nothing usable going on", abc, {}, "A", FolderStep::Next, "", "A"},
        {"nothing usable going back", abc, {}, "C", FolderStep::Previous, "", "C"},
        {"Ctrl Left takes the first", abc, {"A", "B", "C"}, "C", FolderStep::First, "P\\A", "A"},
        {"Ctrl Left else the second", abc, {"B", "C"}, "C", FolderStep::First, "P\\B", "B"},
        {"Ctrl Left else the last", abc, {"C"}, "C", FolderStep::First, "P\\C", "C"},
        {"Ctrl Left finds nothing", abc, {}, "C", FolderStep::First, "", "C"},
        {"Ctrl Right takes the last", abc, {"A", "B", "C"}, "A", FolderStep::Last, "P\\C", "C"},
        {"Ctrl Right else the one before", abc, {"A", "B"}, "A", FolderStep::Last, "P\\B", "B"},
        {"Ctrl Right else the first", abc, {"A"}, "A", FolderStep::Last, "P\\A", "A"},
        {"Ctrl Right finds nothing", abc, {}, "B", FolderStep::Last, "", "A"},
        {"one sibling", {"A"}, {"A"}, "A", FolderStep::Next, "P\\A", "A"},
        {"a root is no sibling: Right goes last", abc, {"A", "C"}, "E:", FolderStep::Next, "P\\C", "C"},
        {"a root is no sibling: Left goes last", abc, {"A", "B"}, "E:", FolderStep::Previous, "P\\B", "B"},
        {"no siblings", {}, {"A"}, "A", FolderStep::Next, "", "A"},
        {"no siblings back", {}, {"A"}, "A", FolderStep::Previous, "", "A"},
        {"no siblings Ctrl", {}, {"A"}, "A", FolderStep::Last, "", "A"},
        {"no siblings Ctrl back", {}, {"A"}, "A", FolderStep::First, "", "A"},
    };
    for (const StepCase& c : cases) {
        // Built anew for each row, because the call writes the folder it arrived at into
        // folderName.
        FolderNavigation navigation = Siblings(c.siblings, c.current);
        const FakeFolders folders(c.layout);
        EXPECT_EQ(FindFolderToLoad(navigation, c.step, folders), c.loaded) << c.description;
        EXPECT_EQ(navigation.folderName, c.folderName) << c.description;
    }
}

TEST(FindFolderToLoad, StopsAtTheFirstUsableFolder) {
    // Every folder holds pictures: a walk that went on past the first one would look into more.
    FolderNavigation navigation = Siblings({"A", "B", "C", "D"}, "A");
    const FakeFolders folders({"A", "B", "C", "D"});
    EXPECT_EQ(FindFolderToLoad(navigation, FolderStep::Next, folders), "P\\B");
    // The single look is the one at P\B: neither the folder left behind nor C and D are asked
    // about. On a real disk each further look would cost a directory read.
    EXPECT_EQ(folders.looks, 1);
}

// The number returned tells how many siblings lie beyond the one arrived at, in the direction of
// the step. From A to B, Next gives 1 because C is left; from C to B, Previous gives 1 because A
// is left. A current folder that is no sibling arrives at the last one in both directions, so
// Previous gives 2 there. Without siblings the answer is -1 and folderName stays.
TEST(NextAndPreviousFolder, ReportWhereTheyArrived) {
    const struct {
        std::vector<std::string> siblings;
        std::string current;
        int next;
        std::string afterNext;
        int previous;
        std::string afterPrevious;
    } cases[] = {
        {{"A", "B", "C"}, "A", 1, "B", 0, "A"},
        {{"A", "B", "C"}, "B", 0, "C", 0, "A"},
        {{"A", "B", "C"}, "C", 0, "C", 1, "B"},
        {{"A", "B", "C"}, "X", 0, "C", 2, "C"},
        {{"A"}, "A", 0, "A", 0, "A"},
        {{}, "A", -1, "A", -1, "A"},
    };
    // All three siblings hold pictures, so a step never skips one and the numbers depend on the
    // position alone.
    const FakeFolders folders({"A", "B", "C"});
    for (const auto& c : cases) {
        std::string folder = "untouched";
        FolderNavigation forward = Siblings(c.siblings, c.current);
        EXPECT_EQ(NextFolder(forward, folder, folders), c.next) << c.current;
        EXPECT_EQ(forward.folderName, c.afterNext) << c.current;
        FolderNavigation back = Siblings(c.siblings, c.current);
        EXPECT_EQ(PreviousFolder(back, folder, folders), c.previous) << c.current;
        EXPECT_EQ(back.folderName, c.afterPrevious) << c.current;
    }
}

// The path is changed in place. It comes back empty when neither the folder nor its first
// sub-folder holds pictures, so a caller must keep its own copy if it still needs the old path.
TEST(ResolveImageFolder, KeepsAFolderWithPicturesOrTakesItsFirstSubfolder) {
    const struct {
        std::vector<std::string> layout;
        std::string expected;
    } cases[] = {
        {{"A"}, "P\\A"},
        {{"A/100XYZ"}, "P\\A\\100XYZ"},
        {{"A/!sub"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::string folder = "P\\A";
        // The temporary probe lives until the end of this full expression, which covers the whole
        // call.
        ResolveImageFolder(folder, FakeFolders(c.layout));
        EXPECT_EQ(folder, c.expected) << ::testing::PrintToString(c.layout);
    }
}

} // namespace
