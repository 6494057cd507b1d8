/*
 * Moves among sibling folders until one with pictures turns up. A single step finds its place anew
 * from folderName, moves one on and leaves the outcome in a folder string, empty when the folder
 * is not usable. FindFolderToLoad repeats such steps in one direction and, when they find nothing,
 * walks the other way from where the first walk ended, so folderName is what carries the place
 * from step to step.
 */
#include "view/browsing/folder_stepping.h"

void ResolveImageFolder(std::string& folder, const PictureFolderProbe& probe) {
    const FolderContents contents = probe.Look(folder);
    if (contents.holdsPictures)
        return;
    // The search goes one level down and no further. An empty path is ruled out before the second
    // probe.
    if (contents.firstSubfolder.empty() || !probe.Look(contents.firstSubfolder).holdsPictures) {
        folder.clear();
        return;
    }
    folder = contents.firstSubfolder;
}

namespace {

int Position(const FolderNavigation& navigation) {
    const StringArray& siblings = navigation.siblingFolders;
    for (int i = 0; i < siblings.count(); ++i) {
        if (siblings[i] == navigation.folderName)
            return i;
    }
    return siblings.count();
}

void StepTo(FolderNavigation& navigation, int index, std::string& folder, const PictureFolderProbe& probe) {
    const std::string& name = navigation.siblingFolders[index];
    folder = navigation.parentFolder + "\\" + name;
    ResolveImageFolder(folder, probe);
    // Taken over even when folder was emptied; otherwise the next step would start from the same
    // place and a walk over unusable folders would never end.
    navigation.folderName = name;
}

// Steps with stepOnce until a usable folder is reached or stepOnce reports an end (0 or less).
template <typename StepOnce>
std::string WalkUntilUsable(FolderNavigation& navigation, const PictureFolderProbe& probe, StepOnce stepOnce) {
    std::string folder;
    int position = 0;
    do {
        position = stepOnce(navigation, folder, probe);
        if (!folder.empty())
            return folder;
    } while (position > 0);
    return {};
}

} // namespace

int NextFolder(FolderNavigation& navigation, std::string& folder, const PictureFolderProbe& probe) {
    const int last = navigation.siblingFolders.count() - 1;
    if (last < 0)
        return -1;
    const int position = Position(navigation);
    const int index = position < last ? position + 1 : last;
    StepTo(navigation, index, folder, probe);
    // A forward step short of the last lands on index 1 or higher, so 0 is free to mean the end:
    // with 3 siblings, steps from index 0 return 1, then 0.
    return index == last ? 0 : index;
}

int PreviousFolder(FolderNavigation& navigation, std::string& folder, const PictureFolderProbe& probe) {
    if (navigation.siblingFolders.count() == 0)
        return -1;
    const int position = Position(navigation);
    const int index = position > 0 ? position - 1 : 0;
    StepTo(navigation, index, folder, probe);
    return index;
}

std::string FindFolderToLoad(FolderNavigation& navigation, FolderStep step, const PictureFolderProbe& probe) {
    const int count = navigation.siblingFolders.count();
    if (count == 0)
        return {};
    std::string folder;
    switch (step) {
    case FolderStep::Next:
        // A walk that finds nothing has reached the last sibling: turn back from there.
        folder = WalkUntilUsable(navigation, probe, NextFolder);
        // With siblings 0 to 4, standing on 2 and only 1 usable, the walks try 3, 4, then 3, 2, 1.
        return folder.empty() ? WalkUntilUsable(navigation, probe, PreviousFolder) : folder;
    case FolderStep::Previous:
        folder = WalkUntilUsable(navigation, probe, PreviousFolder);
        return folder.empty() ? WalkUntilUsable(navigation, probe, NextFolder) : folder;
    case FolderStep::Last:
        StepTo(navigation, count - 1, folder, probe);
        return folder.empty() ? WalkUntilUsable(navigation, probe, PreviousFolder) : folder;
    case FolderStep::First:
        StepTo(navigation, 0, folder, probe);
        return folder.empty() ? WalkUntilUsable(navigation, probe, NextFolder) : folder;
    }
    return {};
}
