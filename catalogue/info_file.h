#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// The pictures an information file lists, in its order, with their rotation, selection, note and the
// comment lines before each. With a folder, each path is the folder joined with the name and a line
// naming a file that the folder does not hold is dropped; with folder null each path is the bare name.
// Empty when the file cannot be read, lists no entries or none of them holds.
std::vector<ImageEntry> ReadInfoFile(const std::string& filePath, const std::string* folder);

// Rewrites the information file at filePath with the header, the count and what writeEntries writes.
// The new text goes to a file beside it that takes the old one's place only once it is complete, so a
// full disk or a pulled drive never leaves a truncated file. false (the old file as it was) on failure.
bool WriteInfoFile(const std::string& filePath, int entryCount, const std::function<void(std::FILE*)>& writeEntries);

// Writes the catalogue's pictures into the information file of the current picture's folder, so that
// their state comes back on the next visit. Nothing without a current picture or when it lies on a
// removable drive. The pictures still waiting for their upright turn take it first, so that a folder
// saved and opened again shows them as they were shown. 0 when the file was written or nothing was
// to be written; InfoFileNotSaved when it could not be written (the old file, if any, is left as it
// was), which the caller tells the user.
int SaveInfoFile(ImageCatalogue& catalogue);
constexpr int InfoFileNotSaved = -1;
