#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/card_loading.h"
#include "catalogue/folder_loading.h"
#include "catalogue/info_file.h"
#include "catalogue/upright_turn.h"
#include "catalogue_fixture.h"
#include "exif/exif_tags.h"
#include "tests/exif/jpeg_fixture.h"

namespace {

std::string CameraFile(int orientation) {
    fixture::ExifLayout layout = fixture::CameraLayout(true);
    layout.ifd0.push_back(fixture::Short(exif_tags::Orientation, orientation));
    const fixture::Bytes bytes = fixture::CameraJpeg(fixture::ExifPayload(layout));
    return std::string(bytes.begin(), bytes.end());
}

int RotationOf(const ImageCatalogue& catalogue, const std::string& name) {
    for (const ImageEntry& entry : catalogue.Pictures()) {
        if (entry.path.size() > name.size() &&
            entry.path.compare(entry.path.size() - name.size(), name.size(), name) == 0)
            return entry.rotation;
    }
    ADD_FAILURE() << name << " is not in the catalogue";
    return 0;
}

} // namespace

// A folder of two portrait pictures (Orientation 6 and 8); the information file, when there is one, lists
// only the first. What the pictures show when first seen, what the file keeps, and what comes back.
TEST(UprightTurn, UnlistedPicturesTakeTheirOrientationListedOnesKeepTheirTurn) {
    struct Case {
        const char* name;
        int autoRotate;
        std::vector<std::string> infoLines;
        int listedRotation;
        int unlistedRotation;
    };
    const Case cases[] = {
        {"no information file", 1, {}, -90, 90},
        {"a line for the first, unturned", 1, {"// image loader information file", "1", "listed.jpg,0,0,"}, 0, 90},
        {"a line for the first, turned by hand",
         1,
         {"// image loader information file", "1", "listed.jpg,180,1,"},
         180,
         90},
        {"bAutoRotate=0, no information file", 0, {}, 0, 0},
        {"bAutoRotate=0, a line for the first",
         0,
         {"// image loader information file", "1", "listed.jpg,180,0,"},
         180,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = fixture::FreshFolder("upright_turn_test");
        fixture::MakeFile(folder + "\\listed.jpg", 1, CameraFile(6));
        fixture::MakeFile(folder + "\\unlisted.jpg", 2, CameraFile(8));
        if (!c.infoLines.empty())
            fixture::WriteBytes(folder + "\\_imageloader.txt", fixture::JoinLines(c.infoLines));

        ImageCatalogue catalogue;
        LoadFolder(catalogue, folder, c.autoRotate);
        ASSERT_EQ(catalogue.count, 2);
        // As the window shows them: each picture turned when it becomes current, however often.
        for (int i = 0; i < 2; ++i) {
            catalogue.current = i;
            ApplyUprightTurn(catalogue.CurrentEntry());
            ApplyUprightTurn(catalogue.CurrentEntry());
        }
        EXPECT_EQ(RotationOf(catalogue, "\\listed.jpg"), c.listedRotation);
        EXPECT_EQ(RotationOf(catalogue, "\\unlisted.jpg"), c.unlistedRotation);

        // Saved without having been shown, and opened again: the same turns.
        ImageCatalogue unseen;
        LoadFolder(unseen, folder, c.autoRotate);
        SaveInfoFile(unseen);
        ImageCatalogue reopened;
        LoadFolder(reopened, folder, c.autoRotate);
        EXPECT_EQ(RotationOf(reopened, "\\listed.jpg"), c.listedRotation);
        EXPECT_EQ(RotationOf(reopened, "\\unlisted.jpg"), c.unlistedRotation);
        fixture::RemoveTree(folder);
    }
}

// Pictures from a camera card are never listed: each takes its Orientation, and no file is written.
TEST(UprightTurn, CameraCardPicturesTakeTheirOrientation) {
    fixture::EmptyCardDrives();
    fixture::MakeFolder("M:\\DCIM");
    fixture::MakeFolder("M:\\DCIM\\100TURNS");
    const int orientations[] = {1, 3, 6, 8, 2, 0};
    const int rotations[] = {0, 180, -90, 90, 0, 0};
    for (int i = 0; i < 6; ++i)
        fixture::MakeFile("M:\\DCIM\\100TURNS\\P" + std::to_string(i) + ".JPG", i,
                          orientations[i] == 0 ? std::string("no Exif") : CameraFile(orientations[i]));
    for (const int autoRotate : {1, 0}) {
        SCOPED_TRACE(autoRotate);
        ImageCatalogue catalogue;
        LoadCameraCard(catalogue, 1, 0, autoRotate);
        ASSERT_EQ(catalogue.count, 6);
        // Leaving a card reads no picture's head: on a card of thousands that would cost as much as the load.
        SaveInfoFile(catalogue);
        EXPECT_FALSE(fixture::Exists("M:\\DCIM\\100TURNS\\_imageloader.txt"));
        for (const ImageEntry& entry : catalogue.Pictures())
            EXPECT_EQ(entry.uprightPending, autoRotate != 0);
        ApplyUprightTurns(catalogue.Pictures());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(catalogue.entries[static_cast<size_t>(i)].rotation, autoRotate ? rotations[i] : 0) << i;
    }
    fixture::EmptyCardDrives();
}
