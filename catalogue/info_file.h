#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"
#include "catalogue/update_lock.h"

// The pictures an information file lists, in its order, with their rotation, selection, note and the
// comment lines before each. With a folder, each path is the folder joined with the name and a line
// naming a file that the folder does not hold is dropped; with folder null each path is the bare name.
// Empty when the file cannot be read, lists no entries or none of them holds.
std::vector<ImageEntry> ReadInfoFile(const std::string& filePath, const std::string* folder);

// Rewrites the information file at filePath with the header, the count and what writeEntries writes.
// The new text goes to a file beside it that takes the old one's place only once it is complete, so a
// full disk or a pulled drive never leaves a truncated file. false (the old file as it was) on failure.
bool WriteInfoFile(const std::string& filePath, int entryCount, const std::function<void(std::FILE*)>& writeEntries);

// What SaveInfoFile writes, taken from the catalogue where it lives, so that the writing itself (which
// may wait for another station) can run elsewhere.
struct InfoFileSave {
    // Empty when nothing is to be written.
    std::string filePath;
    std::vector<ImageEntry> entries;
};

// The information file of the current picture's folder, listing the catalogue's pictures. Nothing
// without a current picture or when it lies on a removable drive. The pictures still waiting for
// their upright turn take it first, so that a folder saved and opened again shows them as they were
// shown.
InfoFileSave InfoFileSaveOf(ImageCatalogue& catalogue);

// Writes save under the file's lock, waiting as wait says while another station holds it and calling
// waiting when it starts to (LockForUpdate). Only files are touched. 0 when the file was
// written or nothing was to be written; InfoFileLocked when another station held the lock all along,
// InfoFileNotSaved when the file could not be written otherwise (the old file, if any, is left as it
// was in either case), which the caller tells the user.
int WriteInfoFileSave(const InfoFileSave& save, const std::function<void()>& waiting, const UpdateWait& wait);
constexpr int InfoFileNotSaved = -1;
constexpr int InfoFileLocked = -2;

// Both in a row, waiting for another station the whole time a lock allows, with nobody told of it: so
// that the catalogue's pictures come back on the next visit of their folder.
int SaveInfoFile(ImageCatalogue& catalogue);
