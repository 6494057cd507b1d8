#pragma once

#include <string>

// The comparison library lives in its own file: its ExifData type has the name of ours.
bool LibexifAvailable();
const char* LibexifVersion();
// Reads the file and turns the shooting-information tags into display text; returns their total length.
long ReadWithLibexif(const std::string& file);
// Model | date | focal length | F-number | exposure time | ISO, as the library shows them.
std::string LibexifSummary(const std::string& file);
