/*
 * Checks how a picture gets from a file into a PictureHolder: the raw read into global memory, the
 * load with its sizes, and the reload when the file has changed. Each test has its own folder with
 * a JPEG of 400 by 300, and a screen device context for the sizes that depend on resolution.
 * Generation is what tells a new load from a kept picture, as the return value is true for both.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../catalogue/catalogue_fixture.h"
#include "platform/text.h"
#include "tests/support/picture_fixture.h"
#include "view/picture_holder.h"

namespace {

class PictureHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fixture::FreshFolder("picture_holder");
        picturePath = folder + "\\face.jpg";
        ASSERT_TRUE(WriteQuadrantJpeg(picturePath, 400, 300, DistinctQuadrants));
        screen = GetDC(nullptr);
    }
    void TearDown() override {
        ReleaseDC(nullptr, screen);
        fixture::RemoveTree(folder);
    }

    OleForTest ole;
    std::string folder;
    std::string picturePath;
    // Stays nullptr if SetUp fails before GetDC, since TearDown runs in that case too.
    HDC screen = nullptr;
};

TEST_F(PictureHolderTest, ReadFileToGlobalMemoryGivesTheSizeAndTheBytesOrAResultCode) {
    fixture::WriteBytes(folder + "\\seven.bin", "1234567");
    fixture::WriteBytes(folder + "\\empty.bin", "");
    const struct {
        std::string name;
        long long result;
    } cases[] = {
        {"seven.bin", 7},
        {"empty.bin", 0},
        {"missing.bin", -1},
        // A folder is no file that can be opened for reading.
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = nullptr;
        const long long result = ReadFileToGlobalMemory(folder + "\\" + c.name, &block);
        EXPECT_EQ(result, c.result);
        // An empty file still yields a block, so 0 and -1 differ in the handle as well as in the
        // result. The block belongs to the caller, who frees it with GlobalFree.
        EXPECT_EQ(block != nullptr, c.result >= 0);
        if (c.result == 7) {
            const char* bytes = static_cast<const char*>(GlobalLock(block));
            ASSERT_NE(bytes, nullptr);
            // The length is given because the block holds only the file's bytes, with no
            // terminating zero to rely on.
            EXPECT_EQ(std::string(bytes, 7), "1234567");
            GlobalUnlock(block);
        }
        if (block)
            GlobalFree(block);
    }
    // Without a place for the handle the size is still returned.
    EXPECT_EQ(ReadFileToGlobalMemory(folder + "\\seven.bin", nullptr), 7);
}

TEST_F(PictureHolderTest, LoadsAJpegWithItsSizeInTheDevicesPixels) {
    PictureHolder picture;
    EXPECT_FALSE(picture.IsLoaded());
    ASSERT_TRUE(picture.LoadFromFile(picturePath));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.WidthPixels(screen), 400);
    EXPECT_EQ(picture.HeightPixels(screen), 300);
    // The HIMETRIC size, cached by the two calls, follows from the pixels at the device's resolution.
    EXPECT_NEAR(picture.HimetricWidth(), 400 * 2540.0 / GetDeviceCaps(screen, LOGPIXELSX), 1.0);
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch: at 96 dots per inch 300 pixels
    // make 7937.5, so the tolerance of 1 allows rounding either way.
    EXPECT_NEAR(picture.HimetricHeight(), 300 * 2540.0 / GetDeviceCaps(screen, LOGPIXELSY), 1.0);

    picture.Release();
    EXPECT_FALSE(picture.IsLoaded());
    // -1 stands for no picture, so it cannot be mistaken for a size.
    EXPECT_EQ(picture.WidthPixels(screen), -1);
    EXPECT_EQ(picture.HeightPixels(screen), -1);
}

TEST_F(PictureHolderTest, FilesThatAreNoPictureLeaveTheHolderEmpty) {
    const std::string jpeg = fixture::ReadBytes(picturePath);
    fixture::WriteBytes(folder + "\\empty.jpg", "");
    fixture::WriteBytes(folder + "\\text.jpg", "no picture at all");
    // Starts as a real JPEG does but breaks off after 20 bytes, so looking at the first bytes
    // alone is not enough to accept it.
    fixture::WriteBytes(folder + "\\head.jpg", jpeg.substr(0, 20));
    const char* names[] = {"missing.jpg", "empty.jpg", "text.jpg", "head.jpg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PictureHolder picture;
        EXPECT_FALSE(picture.LoadFromFile(folder + "\\" + name));
        EXPECT_FALSE(picture.IsLoaded());
        // The failed load just before must not count as holding this file: it is unchanged since
        // then, yet the answer has to be false again.
        EXPECT_FALSE(picture.LoadIfChanged(folder + "\\" + name));
        EXPECT_FALSE(picture.IsLoaded());
    }
}

TEST_F(PictureHolderTest, LoadIfChangedDecodesAgainOnlyWhenTheFileChanged) {
    PictureHolder picture;
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    const auto first = picture.Generation();

    // Unchanged: the held picture stays.
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_EQ(picture.Generation(), first);

    // Rewritten with another picture (another size of file and a later time): loaded again.
    fixture::SetMinuteOffset(picturePath, 0);
    // The bytes are still the same here and only the file's time was set, which is enough for a
    // new load.
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    const auto afterTime = picture.Generation();
    EXPECT_GT(afterTime, first);
    ASSERT_TRUE(WriteQuadrantJpeg(picturePath, 200, 100, DistinctQuadrants));
    fixture::SetMinuteOffset(picturePath, 0);
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_GT(picture.Generation(), afterTime);
    EXPECT_EQ(picture.WidthPixels(screen), 200);

    // Another path with the same file: loaded.
    const std::string copy = folder + "\\copy.jpg";
    fixture::WriteBytes(copy, fixture::ReadBytes(picturePath));
    fixture::SetMinuteOffset(copy, 0);
    const auto beforeCopy = picture.Generation();
    ASSERT_TRUE(picture.LoadIfChanged(copy));
    EXPECT_GT(picture.Generation(), beforeCopy);

    // Deleted since it was shown: nothing is held any more.
    ASSERT_TRUE(DeleteFileW(platform::Widen(copy).c_str()));
    EXPECT_FALSE(picture.LoadIfChanged(copy));
    EXPECT_FALSE(picture.IsLoaded());

    // No path: nothing.
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    // The line before loads a picture again, so there is one to let go of: an empty path empties
    // the holder and does not merely report failure.
    EXPECT_FALSE(picture.LoadIfChanged(""));
    EXPECT_FALSE(picture.IsLoaded());
}

} // namespace
