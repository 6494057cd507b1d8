/*
 * Checks that a move is found by its source path despite differences in letter case or doubled
 * separators, and that another folder, name or subfolder finds nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/file_move.h"

namespace {

TEST(MoveOfFile, FindsTheMoveOfTheSameFileHoweverTheFolderWasSpelt) {
    const std::vector<FileMove> moves = {
        {"D:\\Pictures\\\\IMG_0001.JPG", "D:\\Pictures\\\\20130613_0905\\IMG_0001.JPG"},
        {"D:\\Pictures\\\\表.jpg", "D:\\Pictures\\\\20130613_0905\\表.jpg"},
    };
    const struct {
        std::string path;
        int move;
    } cases[] = {
        {"D:\\Pictures\\IMG_0001.JPG", 0},
        {"d:\\pictures\\img_0001.jpg", 0},
        {"D:\\Pictures\\表.jpg", 1},
        {"D:\\Other\\IMG_0001.JPG", -1},
        {"D:\\Pictures\\IMG_0002.JPG", -1},
        {"D:\\Pictures\\sub\\IMG_0001.JPG", -1},
    };
    for (const auto& c : cases) {
        const FileMove* found = MoveOfFile(moves, c.path);
        // Compares addresses: the result must point into moves itself, and -1 stands for a null
        // result.
        EXPECT_EQ(found, c.move < 0 ? nullptr : &moves[static_cast<size_t>(c.move)]) << c.path;
    }
}

} // namespace
