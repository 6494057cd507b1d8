#include "catalogue/card_presence.h"

#include <algorithm>
#include <utility>

namespace {

char UpperLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

template <typename Pictures> std::vector<std::pair<std::string, std::uint32_t>> FilesOf(const Pictures& pictures) {
    std::vector<std::pair<std::string, std::uint32_t>> files;
    for (const ImageEntry& picture : pictures)
        files.emplace_back(picture.path, picture.fileTime);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string DriveLettersOfUnitMask(std::uint32_t unitMask) {
    std::string letters;
    for (int bit = 0; bit < 26; ++bit) {
        if (unitMask & (std::uint32_t{1} << bit))
            letters += static_cast<char>('A' + bit);
    }
    return letters;
}

bool CardInDrive(const PictureOrigin& origin, char driveLetter) {
    return origin.source == PictureSource::Card && !origin.cardRoot.empty() &&
           UpperLetter(origin.cardRoot[0]) == UpperLetter(driveLetter);
}

bool CardPulledOut(const PictureOrigin& origin, const std::string& driveLetters) {
    for (char letter : driveLetters) {
        if (CardInDrive(origin, letter))
            return true;
    }
    return false;
}

CardArrival DecideCardArrival(const PictureOrigin& origin, int pictureCount, const CardArrivalFacts& facts) {
    if (!facts.cameraCard)
        return CardArrival::Ignore;
    if (pictureCount == 0)
        return facts.busy ? CardArrival::Ignore : CardArrival::Load;
    // Pictures of a folder, or of a card still in its reader, are what the user chose to look at.
    if (origin.source != PictureSource::Card || !origin.cardRemoved)
        return CardArrival::Ignore;
    if (facts.sameDrive && facts.sameFiles)
        return CardArrival::ShowAgain;
    if (facts.userWork || facts.busy)
        return CardArrival::Ignore;
    return CardArrival::Load;
}

bool HoldsUserWork(const ImageCatalogue& catalogue) {
    for (int i = 0; i < catalogue.count; ++i) {
        if (catalogue.entries[static_cast<size_t>(i)].selected != 0 || catalogue.HasPupilMarks(i) != 0)
            return true;
    }
    return false;
}

bool SamePictureFiles(const ImageCatalogue& catalogue, const std::vector<ImageEntry>& found) {
    return FilesOf(catalogue.Pictures()) == FilesOf(found);
}
