#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../catalogue/catalogue_fixture.h"
#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "tests/support/picture_fixture.h"
#include "view/picture/gdi_objects.h"
#include "view/picture/picture_holder.h"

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
    HDC screen = nullptr;
};

// The request a caller had when it decoded the file as it is on the disk now.
PictureRequest RequestFor(const std::string& path) {
    PictureRequest request;
    request.path = path;
    EXPECT_TRUE(platform::ReadFileStamp(path, request.fileSize, request.writeTime));
    return request;
}

ShownArea AreaOf(int width, int height, int rotation) {
    ShownArea area;
    area.box = {0, 0, width, height};
    area.rotation = rotation;
    return area;
}

long Himetric(int pixels) { return MulDiv(pixels, 2540, 96); }

// A white bitmap on a memory device context to draw the holder's picture into.
class Canvas {
public:
    Canvas(int width, int height)
        : memory(nullptr), bitmap(CreatePixelBitmap(memory.Get(), width, height, &pixels)),
          selected(memory.Get(), bitmap.Get()) {}
    HDC Dc() const { return memory.Get(); }
    COLORREF At(int x, int y) const { return GetPixel(Dc(), x, y); }

private:
    std::uint32_t* pixels = nullptr;
    MemoryDc memory;
    OwnedObject bitmap;
    SelectedObject selected;
};

// A 24-bit bitmap file of the given size in one colour.
std::string BitmapFile(int width, int height, COLORREF colour) {
    const int stride = (width * 3 + 3) / 4 * 4;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + stride * height;
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<char>(GetBValue(colour));
        row[x * 3 + 1] = static_cast<char>(GetGValue(colour));
        row[x * 3 + 2] = static_cast<char>(GetRValue(colour));
    }
    for (int y = 0; y < height; ++y)
        bytes += row;
    return bytes;
}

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
        EXPECT_EQ(block != nullptr, c.result >= 0);
        if (c.result == 7) {
            const char* bytes = static_cast<const char*>(GlobalLock(block));
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(std::string(bytes, 7), "1234567");
            GlobalUnlock(block);
        }
        if (block)
            GlobalFree(block);
    }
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
    EXPECT_NEAR(picture.HimetricHeight(), 300 * 2540.0 / GetDeviceCaps(screen, LOGPIXELSY), 1.0);

    picture.Release();
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.WidthPixels(screen), -1);
    EXPECT_EQ(picture.HeightPixels(screen), -1);
}

TEST_F(PictureHolderTest, FilesThatAreNoPictureLeaveTheHolderEmpty) {
    const std::string jpeg = fixture::ReadBytes(picturePath);
    fixture::WriteBytes(folder + "\\empty.jpg", "");
    fixture::WriteBytes(folder + "\\text.jpg", "no picture at all");
    fixture::WriteBytes(folder + "\\head.jpg", jpeg.substr(0, 20));
    const char* names[] = {"missing.jpg", "empty.jpg", "text.jpg", "head.jpg"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PictureHolder picture;
        EXPECT_FALSE(picture.LoadFromFile(folder + "\\" + name));
        EXPECT_FALSE(picture.IsLoaded());
        EXPECT_FALSE(picture.LoadIfChanged(folder + "\\" + name));
        EXPECT_FALSE(picture.IsLoaded());
    }
}

TEST_F(PictureHolderTest, AFileThatIsNoJpegGoesToThePlatformAndARefusedJpegDoesNot) {
    // A bitmap named .jpg shows as it always did.
    const std::string bitmap = folder + "\\bitmap.jpg";
    fixture::WriteBytes(bitmap, BitmapFile(60, 40, RGB(30, 90, 200)));
    PictureHolder picture;
    ASSERT_TRUE(picture.LoadFromFile(bitmap));
    EXPECT_EQ(picture.Decoded(), nullptr);
    EXPECT_EQ(picture.WidthPixels(screen), 60);
    EXPECT_EQ(picture.HeightPixels(screen), 40);
    Canvas canvas(120, 80);
    ASSERT_TRUE(picture.Render(canvas.Dc(), 0, 0, 120, 80));
    EXPECT_TRUE(SameColour(canvas.At(60, 40), RGB(30, 90, 200)));

    // A bomb is refused by the decoder and never handed to the platform, which would decode it whole.
    const std::string bomb = folder + "\\bomb.jpg";
    fixture::WriteBytes(bomb, fixture::ReadBytes(std::string(TEST_DATA_DIR) + "/jpeg/bomb_50000.jpg"));
    picture.SetShownArea(AreaOf(800, 600, 0));
    EXPECT_FALSE(picture.LoadIfChanged(bomb));
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_FALSE(picture.LoadIfChanged(bomb));

    // A file cut short shows what it holds.
    const std::string cut = folder + "\\cut.jpg";
    fixture::WriteBytes(cut, fixture::ReadBytes(std::string(TEST_DATA_DIR) + "/jpeg/cut_short.jpg"));
    ASSERT_TRUE(picture.LoadIfChanged(cut));
    ASSERT_NE(picture.Decoded(), nullptr);
    EXPECT_FALSE(picture.Decoded()->complete);
    EXPECT_EQ(picture.WidthPixels(screen), 128);
}

TEST_F(PictureHolderTest, DecodesAtTheScaleThatCoversTheShownAreaAndAgainOnlyWhenItGrows) {
    PictureHolder picture;
    // 400x300 fitted into 100x100 is drawn 100x75: a quarter of the picture covers it.
    picture.SetShownArea(AreaOf(100, 100, 0));
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    ASSERT_NE(picture.Decoded(), nullptr);
    EXPECT_EQ(picture.Decoded()->scaleEighths, 2);
    // The size told is the picture's own whatever the scale.
    EXPECT_EQ(picture.WidthPixels(screen), 400);
    EXPECT_EQ(picture.HeightPixels(screen), 300);
    EXPECT_EQ(picture.HimetricWidth(), Himetric(400));
    const auto first = picture.Generation();

    // A box of 200x100 turned: fitted into a square of 100, drawn 100x75 again; nothing decoded.
    picture.SetShownArea(AreaOf(200, 100, 90));
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_EQ(picture.Generation(), first);
    // Upright the same box draws it 133x100, which the quarter no longer covers.
    picture.SetShownArea(AreaOf(200, 100, 0));
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_GT(picture.Generation(), first);
    EXPECT_EQ(picture.Decoded()->scaleEighths, 3);
    // A smaller area keeps the larger decode.
    const auto grown = picture.Generation();
    picture.SetShownArea(AreaOf(50, 50, 0));
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_EQ(picture.Generation(), grown);

    Canvas canvas(200, 150);
    ASSERT_TRUE(picture.Render(canvas.Dc(), 0, 0, 200, 150));
    EXPECT_TRUE(SameColour(canvas.At(50, 37), DistinctQuadrants.topLeft));
    EXPECT_TRUE(SameColour(canvas.At(150, 37), DistinctQuadrants.topRight));
    EXPECT_TRUE(SameColour(canvas.At(50, 112), DistinctQuadrants.bottomLeft));
    EXPECT_TRUE(SameColour(canvas.At(150, 112), DistinctQuadrants.bottomRight));
}

TEST_F(PictureHolderTest, TakesAPictureDecodedElsewhereAndKeepsItWhileTheFileIsUnchanged) {
    auto decoded = std::make_shared<DecodedPicture>();
    ASSERT_EQ(DecodePictureFile(picturePath, AreaOf(400, 300, 0), *decoded), JpegDecodeOk);
    PictureHolder picture;
    picture.SetShownArea(AreaOf(400, 300, 0));
    const auto before = picture.Generation();
    picture.TakeDecoded(RequestFor(picturePath), decoded);
    EXPECT_GT(picture.Generation(), before);
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.Decoded(), decoded);
    const auto taken = picture.Generation();
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_EQ(picture.Generation(), taken);
    EXPECT_EQ(picture.Decoded(), decoded);
    // Rewritten on disk: decoded afresh.
    ASSERT_TRUE(WriteQuadrantJpeg(picturePath, 200, 100, DistinctQuadrants));
    fixture::SetMinuteOffset(picturePath, 0);
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_NE(picture.Decoded(), decoded);
    EXPECT_EQ(picture.WidthPixels(screen), 200);
}

TEST_F(PictureHolderTest, APictureDecodedBeforeItsFileWasReplacedIsDecodedAgain) {
    const PictureRequest request = RequestFor(picturePath);
    auto decoded = std::make_shared<DecodedPicture>();
    ASSERT_EQ(DecodePictureFile(picturePath, AreaOf(400, 300, 0), *decoded), JpegDecodeOk);
    // Replaced between the decode and its handing over, as a worker's answer can be.
    ASSERT_TRUE(WriteQuadrantJpeg(picturePath, 200, 100, DistinctQuadrants));
    fixture::SetMinuteOffset(picturePath, 0);
    PictureHolder picture;
    picture.SetShownArea(AreaOf(400, 300, 0));
    picture.TakeDecoded(request, decoded);
    EXPECT_TRUE(picture.LoadIfChanged(picturePath));
    EXPECT_NE(picture.Decoded(), decoded);
    EXPECT_EQ(picture.WidthPixels(screen), 200);
}

TEST_F(PictureHolderTest, PartsAreDrawnFromTheFullPictureOnceItIsPrepared) {
    // An odd width: the full picture's rows of three bytes a pixel end in padding.
    ASSERT_TRUE(WriteQuadrantJpeg(picturePath, 401, 301, DistinctQuadrants));
    PictureHolder picture;
    // Shown small, the picture is decoded at an eighth: 51x38 pixels.
    picture.SetShownArea(AreaOf(40, 40, 0));
    ASSERT_TRUE(picture.LoadIfChanged(picturePath));
    ASSERT_EQ(picture.Decoded()->scaleEighths, 1);
    // The 16x16 picture pixels around the centre, where the four quarters meet, drawn ten times larger.
    const RECT source{Himetric(192), Himetric(301 - 142), Himetric(208), Himetric(301 - 158)};
    const RECT dest{0, 0, 160, 160};
    const struct {
        int x, y;
        COLORREF colour;
    } probes[] = {{20, 20, DistinctQuadrants.topLeft},
                  {140, 20, DistinctQuadrants.topRight},
                  {20, 140, DistinctQuadrants.bottomLeft},
                  {140, 140, DistinctQuadrants.bottomRight}};
    // From the eighth, those are two or three pixels: the quarters cannot all be told apart.
    Canvas small(160, 160);
    ASSERT_TRUE(picture.RenderPart(small.Dc(), dest, source));
    int distinct = 0;
    for (const auto& probe : probes)
        distinct += SameColour(small.At(probe.x, probe.y), probe.colour, 20) ? 1 : 0;
    EXPECT_LT(distinct, 4);

    const auto shown = picture.Decoded();
    EXPECT_TRUE(picture.NeedsFullResolution());
    auto fullSize = std::make_shared<DecodedBgrPicture>();
    ASSERT_EQ(DecodePictureFileInFull(picturePath, *fullSize), JpegDecodeOk);
    picture.TakeFullResolution(fullSize);
    EXPECT_FALSE(picture.NeedsFullResolution());
    Canvas full(160, 160);
    ASSERT_TRUE(picture.RenderPart(full.Dc(), dest, source));
    for (const auto& probe : probes)
        EXPECT_TRUE(SameColour(full.At(probe.x, probe.y), probe.colour, 20)) << probe.x << "," << probe.y;
    // The view still draws what was decoded for it.
    EXPECT_EQ(picture.Decoded(), shown);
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
    EXPECT_FALSE(picture.LoadIfChanged(""));
    EXPECT_FALSE(picture.IsLoaded());
}

} // namespace
