#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "catalogue/camera_card.h"
#include "catalogue/card_loading.h"
#include "catalogue/directory_scan.h"
#include "catalogue/file_path.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/picture_files.h"
#include "catalogue_fixture.h"

// The pictures are listed with the times their folders' search gives. The order, equal times included,
// must be the one that opening each file for its time and then sorting gives: the order users know.
namespace {

// Minutes with many equal times; the first picture's time lies before 1980, which has no DOS form.
const int Minutes[] = {-24000000, 3, 1, 3, 0, 2, 1, 3, 0, 2, 1, 0, 3, 2, 2, 1};

// What reading each picture's time from its file and sorting gives, for pictures found in this order.
ImageCatalogue SortedByFileTimes(std::vector<ImageEntry> found) {
    for (ImageEntry& entry : found) {
        entry.fileTime = 0;
        FilePath(entry.path).FileTime(entry.fileTime);
    }
    ImageCatalogue catalogue;
    catalogue.Fill(std::move(found));
    catalogue.SortByFileTime();
    return catalogue;
}

std::vector<std::string> Listing(const ImageCatalogue& catalogue) {
    std::vector<std::string> listing;
    for (const ImageEntry& entry : catalogue.Pictures())
        listing.push_back(entry.path + " " + std::to_string(entry.fileTime));
    return listing;
}

void MakePictures(const std::vector<std::string>& folders) {
    int i = 0;
    for (const int minute : Minutes) {
        const std::string& folder = folders[static_cast<size_t>(i) % folders.size()];
        fixture::MakeFile(folder + "\\P" + std::to_string(100 + i) + ".JPG", minute);
        ++i;
    }
}

} // namespace

TEST(ListingOrder, ACardIsListedInTheOrderThatEachFilesTimeGives) {
    fixture::EmptyCardDrives();
    fixture::MakeFolder("M:\\DCIM");
    fixture::MakeFolder("M:\\DCIM\\100ORDER");
    fixture::MakeFolder("M:\\DCIM\\101ORDER");
    MakePictures({"M:\\DCIM\\101ORDER", "M:\\DCIM\\100ORDER"});

    ImageCatalogue loaded;
    LoadCameraCard(loaded, 1, 0, 1);
    std::vector<ImageEntry> found;
    FileList folders;
    FindCameraFolders(folders, 0);
    while (const std::string* folder = folders.Next())
        AddPictureFiles(*folder, found);
    const ImageCatalogue expected = SortedByFileTimes(std::move(found));
    ASSERT_EQ(loaded.count, static_cast<int>(std::size(Minutes)));
    EXPECT_EQ(Listing(loaded), Listing(expected));
    EXPECT_EQ(loaded.entries[0].fileTime, 0u);
    fixture::EmptyCardDrives();
}

TEST(ListingOrder, AFolderIsListedInTheOrderThatEachFilesTimeGives) {
    const std::string folder = fixture::FreshFolder("listing_order_test");
    MakePictures({folder});
    const std::string infoPath = folder + "\\_imageloader.txt";
    const std::vector<std::vector<std::string>> infoFiles = {
        {},
        // Listed ones, one in other letters than its file's, and unlisted ones between them.
        {"// image loader information file", "4", "P101.JPG,90,1,", "p104.jpg,0,0,", "P107.JPG,0,1,", "P110.JPG,0,0,"},
    };
    for (const auto& lines : infoFiles) {
        SCOPED_TRACE(lines.empty() ? "scanned" : "with an information file");
        if (!lines.empty())
            fixture::WriteBytes(infoPath, fixture::JoinLines(lines));
        ImageCatalogue loaded;
        LoadFolder(loaded, folder, 1);
        std::vector<ImageEntry> found;
        if (!lines.empty())
            found = ReadInfoFile(infoPath, &folder);
        AddUnlistedPictures(folder, found);
        const ImageCatalogue expected = SortedByFileTimes(std::move(found));
        ASSERT_EQ(loaded.count, static_cast<int>(std::size(Minutes)));
        EXPECT_EQ(Listing(loaded), Listing(expected));
    }
    fixture::RemoveTree(folder);
}
