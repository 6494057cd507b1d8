#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "decode/warm_buffers.h"
#include "tests/decode/encoder_files.h"
#include "tests/decode/same_pixels.h"

// Pictures decoded into memory another picture left behind, against the same files decoded into
// fresh memory.
namespace {

PixelVector BufferOf(std::size_t capacity) {
    PixelVector buffer;
    buffer.reserve(capacity);
    return buffer;
}

TEST(WarmBuffers, HandOutTheSmallestSpareThatHoldsThePictureWithAtMostATenthToSpare) {
    struct Case {
        const char* name;
        std::size_t count;
        // The capacity of the buffer handed out; 0 for new memory.
        std::size_t capacity;
    };
    const Case cases[] = {
        {"the same size", 1000, 1000},
        {"a little smaller takes the smallest that holds it", 960, 1000},
        {"a tenth smaller", 910, 1000},
        {"more than a tenth smaller leaves the spares alone", 900, 0},
        {"between two spares, the larger one", 1001, 1050},
        {"larger than every spare", 1200, 0},
        {"much smaller than every spare", 50, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto buffers = std::make_shared<WarmBuffers>();
        buffers->GivePixels(BufferOf(1050));
        buffers->GivePixels(BufferOf(1000));
        buffers->GivePixels(BufferOf(100));
        const PixelVector taken = buffers->TakePixels(test.count);
        EXPECT_EQ(test.capacity, taken.capacity());
        EXPECT_EQ(test.capacity == 0 ? 3u : 2u, buffers->SparePixelBuffers());
    }
}

TEST(WarmBuffers, APictureGivesItsPixelsBackOnlyWhenTheLastHolderLetsItGo) {
    auto buffers = std::make_shared<WarmBuffers>();
    std::shared_ptr<DecodedPicture> picture = buffers->NewPicture();
    picture->pixels.assign(500, 7);
    std::shared_ptr<const DecodedPicture> shown = picture;
    picture.reset();
    EXPECT_EQ(0u, buffers->SparePixelBuffers());
    // The picture outlives the buffers' other owner: it still has them to give its pixels to.
    std::weak_ptr<WarmBuffers> watched = buffers;
    buffers.reset();
    ASSERT_FALSE(watched.expired());
    const std::shared_ptr<WarmBuffers> kept = watched.lock();
    shown.reset();
    EXPECT_EQ(1u, kept->SparePixelBuffers());
    EXPECT_EQ(500u, kept->TakePixels(500).size());

    // Spares beyond the few a walk leaves go, the oldest first; LetGoSpares drops them all.
    for (std::size_t capacity = 10; capacity <= 60; capacity += 10)
        kept->GivePixels(BufferOf(capacity));
    EXPECT_EQ(4u, kept->SparePixelBuffers());
    EXPECT_EQ(0u, kept->TakePixels(10).capacity());
    EXPECT_EQ(30u, kept->TakePixels(30).capacity());
    kept->LetGoSpares();
    EXPECT_EQ(0u, kept->SparePixelBuffers());

    // Closed, as when the reader goes, they keep nothing more.
    kept->GivePixels(BufferOf(10));
    kept->Close();
    EXPECT_EQ(0u, kept->SparePixelBuffers());
    kept->GivePixels(BufferOf(10));
    EXPECT_EQ(0u, kept->SparePixelBuffers());
}

// Every kind the decode tests cover: each encoder's subsampling, progressive, arithmetic, restart
// markers, CMYK and YCCK, grey, odd widths, a file cut short (its grey rows over whatever the buffer
// held), an Exif camera file, and restart files whose rows two threads share.
const char* const warmKinds[] = {
    "cjpeg_420.jpg", "cjpeg_444.jpg", "cjpeg_422.jpg", "cjpeg_440.jpg", "cjpeg_411.jpg",
    "cjpeg_progressive.jpg", "cjpeg_restart.jpg", "cjpeg_arithmetic.jpg", "cjpeg_arithmetic_progressive.jpg",
    "cjpeg_optimized.jpg", "magick_baseline.jpg", "magick_progressive.jpg", "magick_ycck.jpg", "pillow_cmyk.jpg",
    "cjpeg_gray.jpg", "magick_gray.jpg", "cut_short.jpg", "cjpeg_101x75.jpg", "pillow_cmyk_101x75.jpg",
    "magick_ycck_101x75.jpg", "cjpeg_gray_101x75.jpg", "textured_444.jpg", "textured_422.jpg", "textured_420.jpg",
    "textured_440.jpg", "textured_gray.jpg", "textured_arithmetic.jpg", "textured_ycck.jpg", "textured_restart.jpg",
    "textured_progressive.jpg", "textured_tall_restart_444.jpg", "textured_tall_restart_422.jpg",
    "textured_tall_restart_420.jpg", "textured_tall_restart_440.jpg", "textured_tall_restart_gray.jpg",
    "textured_tall_restart_420_3b.jpg", "../orientation_f1.jpg",
};

// One decode of the walk: at a scale, or for an area of the picture's own size turned a quarter.
struct WarmStep {
    const char* name;
    int eighths;
    bool turned;
};

int DecodeStep(const std::string& path, const WarmStep& step, DecodedPicture& picture, const JpegDecodeRun& run) {
    if (!step.turned)
        return DecodeJpegFile(path, step.eighths, JpegFullPixelLimit, picture, run);
    int width = 0;
    int height = 0;
    ReadJpegFileSize(path, width, height);
    ShownArea area;
    area.box = {0, 0, width, height};
    area.rotation = 90;
    return DecodePictureFile(path, area, picture, run);
}

TEST(WarmBuffers, PicturesDecodedIntoMemoryLeftBehindHaveTheirFreshPixels) {
    // One set of buffers for the whole walk, so that each file is decoded into what the one before
    // left: a picture of another kind, larger, smaller or turned.
    const WarmStep steps[] = {
        {"whole", 8, false},
        {"smaller", 4, false},
        {"turned", 0, true},
        {"whole again, larger than the turned one", 8, false},
        {"a little smaller", 7, false},
    };
    auto buffers = std::make_shared<WarmBuffers>();
    JpegDecodeRun warm;
    warm.threads = 2;
    warm.buffers = buffers.get();
    int reusedInAll = 0;
    for (const char* kind : warmKinds) {
        const std::string path = JpegFixturePath(kind);
        int reused = 0;
        for (const WarmStep& step : steps) {
            SCOPED_TRACE(std::string(kind) + ", " + step.name);
            DecodedPicture fresh;
            const int result = DecodeStep(path, step, fresh, JpegDecodeRun());
            ASSERT_EQ(JpegDecodeOk, result);
            const std::size_t sparesBefore = buffers->SparePixelBuffers();
            std::shared_ptr<DecodedPicture> picture = buffers->NewPicture();
            ASSERT_EQ(result, DecodeStep(path, step, *picture, warm));
            reused += buffers->SparePixelBuffers() < sparesBefore ? 1 : 0;
            EXPECT_TRUE(SamePixels(*picture, fresh));
            EXPECT_EQ(fresh.scaleEighths, picture->scaleEighths);
        }
        // At least the second whole decode finds the first one's memory.
        EXPECT_GE(reused, 1) << kind;
        reusedInAll += reused;
    }
    std::printf("%d of %zu decodes went into memory left behind\n", reusedInAll,
                sizeof(warmKinds) / sizeof(warmKinds[0]) * (sizeof(steps) / sizeof(steps[0])));
}

PictureRequest RequestFor(const std::string& name) {
    PictureRequest request;
    request.path = JpegFixturePath(name);
    request.boxWidth = 131;
    request.boxHeight = 93;
    // The decode reads the file as it is; the stamp only tells requests apart.
    request.fileSize = 1;
    request.writeTime = 1;
    return request;
}

std::shared_ptr<const DecodedPicture> FreshDecodeOf(const PictureRequest& request) {
    return DecodeRequestedPicture(request, JpegDecodeRun());
}

void AwaitWorker(const PictureReader& reader, int decoded) {
    while (reader.GetCounts().decodedByWorker < decoded)
        std::this_thread::yield();
}

// The window holds the picture it shows for as long as it shows it, whatever the reader dropped: no
// decode may go into its memory meanwhile.
TEST(WarmReader, APictureStillHeldKeepsItsPixelsWhileTheNextOnesAreDecoded) {
    const PictureRequest first = RequestFor("textured_420.jpg");
    const PictureRequest neighbour = RequestFor("textured_444.jpg");
    const PictureRequest jumped = RequestFor("textured_422.jpg");
    const PictureRequest further = RequestFor("textured_440.jpg");
    const PictureRequest last = RequestFor("textured_gray.jpg");
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    std::shared_ptr<const DecodedPicture> shown = reader.Take(first);
    ASSERT_NE(shown, nullptr);
    reader.ReadAhead({neighbour});
    AwaitWorker(reader, 1);

    // Each jump drops what the reader kept but the picture it handed out last.
    std::shared_ptr<const DecodedPicture> jumpedTo = reader.Take(jumped);
    std::shared_ptr<const DecodedPicture> furtherOn = reader.Take(further);
    ASSERT_NE(jumpedTo, nullptr);
    ASSERT_NE(furtherOn, nullptr);
    EXPECT_TRUE(SamePixels(*shown, *FreshDecodeOf(first)));
    EXPECT_TRUE(SamePixels(*jumpedTo, *FreshDecodeOf(jumped)));
    EXPECT_TRUE(SamePixels(*furtherOn, *FreshDecodeOf(further)));

    // Let go at last, the first picture's memory serves the next one.
    shown.reset();
    jumpedTo.reset();
    std::shared_ptr<const DecodedPicture> lastOne = reader.Take(last);
    ASSERT_NE(lastOne, nullptr);
    EXPECT_TRUE(SamePixels(*lastOne, *FreshDecodeOf(last)));
    EXPECT_TRUE(SamePixels(*furtherOn, *FreshDecodeOf(further)));
}

TEST(WarmReader, AJumpDecodesIntoAPictureLeftBehindAndKeepsTheOneShown) {
    const PictureRequest current = RequestFor("textured_420.jpg");
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    reader.Take(current);
    reader.ReadAhead({RequestFor("textured_444.jpg"), RequestFor("textured_422.jpg")});
    AwaitWorker(reader, 2);
    EXPECT_EQ(0, reader.GetCounts().spareBuffers);

    // The neighbours left behind give their memory; the picture shown stays, for a step back to it.
    reader.Take(RequestFor("textured_440.jpg"));
    EXPECT_EQ(1, reader.GetCounts().spareBuffers);
    const int decodedHere = reader.GetCounts().decodedHere;
    reader.Take(current);
    EXPECT_EQ(decodedHere, reader.GetCounts().decodedHere);
}

TEST(WarmReader, NothingLeftToReadAheadLetsTheSparesGo) {
    PictureReader reader(DecodeRequestedPicture, DecodeRequestedPictureInFull);
    reader.Take(RequestFor("textured_420.jpg"));
    reader.ReadAhead({RequestFor("textured_444.jpg"), RequestFor("textured_422.jpg")});
    AwaitWorker(reader, 2);
    const int letGo = reader.GetCounts().sparesLetGo;
    // A step onto a neighbour read ahead with no neighbours of its own: the other two are dropped.
    reader.Take(RequestFor("textured_444.jpg"));
    reader.ReadAhead({});
    while (reader.GetCounts().sparesLetGo == letGo)
        std::this_thread::yield();
    EXPECT_EQ(0, reader.GetCounts().spareBuffers);
}

} // namespace
