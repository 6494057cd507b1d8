#pragma once

#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// The texts under the picture: its place among the pictures and the selection.

// "n/m", the current picture's place counted from 1 and the number of pictures; "0/0" without any.
std::string PositionText(const ImageCatalogue& catalogue);

// "選択: m" with the number of selected pictures; while only the selected ones are shown,
// "選択: k/m" with k the current picture's place among them (counted from 1).
std::string SelectionText(const ImageCatalogue& catalogue, int showSelectedOnly);

// The most pictures whose counts the texts are given room for.
inline constexpr int StatusCountMost = 99999;
// Every form of the two texts with the counts at StatusCountMost: the widest each can become, as
// long as a font's nines are as wide as its widest digit.
std::vector<std::string> LongestStatusTexts();

// The window's caption: the current picture's path, or the program's name while there is none.
std::string CaptionText(const ImageCatalogue& catalogue);

// A picture's own distance in millimetres, to one decimal.
std::string DistanceText(double pd);
