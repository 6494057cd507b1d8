#pragma once

#include <string>
#include <vector>

// A camera's memory card as the tests lay it out on a removable test drive: decodable pictures with
// Exif shooting dates, a JFIF picture without Exif, a file named .jpg that is no picture and a portrait
// picture, with file times in the order of the list.
struct CardPicture {
    const char* name;
    // "YYYY:MM:DD hh:mm:ss", or nullptr for a picture without Exif.
    const char* shot;
    int width;
    int height;
    bool decodable;
};

// The standard card, oldest first.
const std::vector<CardPicture>& StandardCard();

// Writes pictures into folder (made if missing), file times one minute apart from the first.
void WriteCard(const std::string& folder, const std::vector<CardPicture>& pictures);

// A decodable JPEG of four coloured quadrants, with an Exif segment carrying shot as the original and
// the file date and a JPEG thumbnail's description, as a camera writes it, when shot is given.
bool WritePicture(const std::string& path, const char* shot, int width, int height);
