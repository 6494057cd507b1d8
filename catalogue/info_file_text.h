#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/image_catalogue.h"

// An information file as text, apart from reading and writing it.

// The picture's comment lines, then its line "name,rotation,selected,note", each ending with CR LF.
std::string EntryLineText(const ImageEntry& entry);

// A whole information file: the header, the count, then every entry's lines in their order.
std::string InfoFileText(const std::vector<ImageEntry>& entries);

// The pictures an information file's contents list, in its order. placeName turns a listed name into
// the entry's path, or refuses it (false), which rejects the line with the comments before it.
std::vector<ImageEntry>
ParseInfoFileText(std::string_view contents,
                  const std::function<bool(const std::string& name, std::string& path)>& placeName);
