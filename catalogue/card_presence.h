#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/image_catalogue.h"

// Where the pictures in the catalogue came from, so that the view can say why it is empty and the
// window can tell which card a volume coming or going concerns.
enum class PictureSource {
    // The card search found no card.
    NoCard,
    // A camera card, in the drive of cardRoot.
    Card,
    // A folder picked with "画像指定" or reached by folder stepping.
    Folder,
};

struct PictureOrigin {
    PictureSource source = PictureSource::NoCard;
    // The root ("E:\") of the card's drive while the pictures came from a card; empty otherwise.
    std::string cardRoot;
    // That card was pulled out; its pictures stay in the catalogue until it comes back or another
    // card replaces them.
    bool cardRemoved = false;
};

// The drive letters ("A" to "Z") named by a volume's unit mask, bit 0 standing for A:.
std::string DriveLettersOfUnitMask(std::uint32_t unitMask);

// The pictures came from a card in the drive of that letter (either case).
bool CardInDrive(const PictureOrigin& origin, char driveLetter);

// The card the pictures came from is among the drive letters of a volume that went away.
bool CardPulledOut(const PictureOrigin& origin, const std::string& driveLetters);

// What the window does when a volume arrives.
enum class CardArrival {
    Ignore,
    // Load the camera card exactly as "再読込み" does.
    Load,
    // The card the pictures came from is back with the same files: show them again as they are.
    ShowAgain,
};

struct CardArrivalFacts {
    // The volume is a removable drive with a "dcim" folder that the card search looks at.
    bool cameraCard = false;
    // The volume's drive is the one the current pictures came from.
    bool sameDrive = false;
    // Its pictures are the catalogue's, file for file (only asked when sameDrive).
    bool sameFiles = false;
    // The catalogue holds a picture that is selected or carries pupil marks.
    bool userWork = false;
    // The window is in the middle of a command that uses the catalogue: a dialog of its own is open
    // (finishing, picking a folder) or the pupils are being marked.
    bool busy = false;
};

// A card coming in replaces no pictures but those of a card that is gone, and never pictures on which
// the user has worked: those stay until the user presses "再読込み". Nothing is replaced under a
// command that is still running.
CardArrival DecideCardArrival(const PictureOrigin& origin, int pictureCount, const CardArrivalFacts& facts);

// Some picture is selected or carries pupil marks.
bool HoldsUserWork(const ImageCatalogue& catalogue);

// The catalogue's pictures are the files found, by path and file time, whatever their order.
bool SamePictureFiles(const ImageCatalogue& catalogue, const std::vector<ImageEntry>& found);
