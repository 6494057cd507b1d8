#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "decode/jpeg_decode.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "tests/decode/encoder_files.h"

// A picture's file deleted or renamed by Explorer or another station while the program decodes it:
// neither is refused, and the picture shown is the file as it was opened (or grey where it could not
// be read), never the pixels of the file that took its name.
namespace {

// The grey of rows the decode could not fill.
constexpr std::uint32_t Grey = 0xFF808080u;

std::string WriteTemporary(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + name;
    platform::FilePtr file = platform::OpenFile(path, "wb");
    EXPECT_TRUE(file) << path;
    if (file) {
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    }
    return path;
}

// Every row is that of expected, or grey with the picture marked incomplete; otherwise the first row
// that is neither.
::testing::AssertionResult ThePictureAsOpened(const DecodedPicture& seen, const DecodedPicture& expected) {
    if (seen.width != expected.width || seen.height != expected.height)
        return ::testing::AssertionFailure() << "size " << seen.width << "x" << seen.height << ", expected "
                                             << expected.width << "x" << expected.height;
    const std::size_t width = static_cast<std::size_t>(expected.width);
    for (int row = 0; row < expected.height; ++row) {
        const std::uint32_t* pixels = &seen.pixels[static_cast<std::size_t>(row) * width];
        if (std::memcmp(pixels, &expected.pixels[static_cast<std::size_t>(row) * width], width * 4) == 0)
            continue;
        bool grey = true;
        for (std::size_t x = 0; x < width && grey; ++x)
            grey = pixels[x] == Grey;
        if (!grey || seen.complete)
            return ::testing::AssertionFailure() << "row " << row << " of " << expected.height
                                                 << " is neither the picture's nor grey of an incomplete one";
    }
    return ::testing::AssertionSuccess();
}

struct Change {
    const char* what;
    // Done to the file at path; 0 when the system did it.
    int (*act)(const std::string& path);
    // The thread counts the change is made under.
    std::vector<int> threads;
};

int Delete(const std::string& path) { return std::remove(path.c_str()); }

int RenameAway(const std::string& path) { return std::rename(path.c_str(), (path + ".moved").c_str()); }

// Renamed away and another picture of the same size and kind put in its name: the first's codes below
// its middle spoilt, so that a row read from the second shows.
int Replace(const std::string& path) {
    const int moved = RenameAway(path);
    std::string other;
    EXPECT_TRUE(platform::ReadWholeFile(path + ".moved", other));
    other.replace(other.size() * 3 / 4, 64, 64, '\x55');
    WriteTemporary(path.substr(::testing::TempDir().size()), other);
    return moved;
}

// The second thread of a shared decode opens the file again by its name: where another file has taken
// the name meanwhile, it must leave its rows to the first.
const Change Changes[] = {
    {"deleted", Delete, {1, 2}},
    {"renamed", RenameAway, {1, 2}},
    {"replaced by another picture", Replace, {1, 2}},
};

// The picture decoded by one thread and by two (the second opening the file on its own), the change
// made at the decode's first check for rows, while the file is open.
TEST(PictureFileChangedMidDecode, IsNotRefusedAndShowsThePictureAsOpened) {
    for (const char* name : {"textured_420.jpg", "textured_tall_restart_420.jpg"}) {
        const std::string bytes = ReadJpegFixture(name);
        DecodedPicture expected;
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, expected)) << name;
        for (const Change& change : Changes) {
            for (const int threads : change.threads) {
                SCOPED_TRACE(::testing::Message() << name << ", " << change.what << ", " << threads << " thread(s)");
                const std::string path = WriteTemporary("decode_changed.jpg", bytes);
                // Asked from both threads of a shared decode: the first check makes the change.
                std::once_flag once;
                std::atomic<int> changed{-2};
                JpegDecodeRun run;
                run.threads = threads;
                run.abandoned = [&] {
                    std::call_once(once, [&] { changed = change.act(path); });
                    return false;
                };
                DecodedPicture picture;
                EXPECT_EQ(JpegDecodeOk, DecodeJpegFile(path, 8, JpegFullPixelLimit, picture, run));
                EXPECT_EQ(changed, 0);
                EXPECT_TRUE(ThePictureAsOpened(picture, expected));
                std::remove(path.c_str());
                std::remove((path + ".moved").c_str());
            }
        }
    }
}

// The picture reader with the program's own decode, the file changed at its decode's first check for
// rows: the current picture, decoded on the spot, and a neighbour read ahead by the worker and then
// stepped to, are each shown as the file was when its decode opened it.
TEST(PictureFileChangedMidDecode, TheCurrentPictureAndAReadAheadNeighbourAreShownAsOpened) {
    const std::string bytes = ReadJpegFixture("textured_420.jpg");
    const std::string unchanged = WriteTemporary("reader_unchanged.jpg", bytes);
    PictureRequest asShown{unchanged, bytes.size(), 0, 320, 240, 0};
    const std::shared_ptr<const DecodedPicture> expected = DecodeRequestedPicture(asShown, JpegDecodeRun());
    ASSERT_NE(expected, nullptr);
    for (const Change& change : Changes) {
        for (const bool readAhead : {false, true}) {
            SCOPED_TRACE(::testing::Message() << change.what << (readAhead ? ", read ahead" : ", current"));
            const std::string path = WriteTemporary("reader_changed.jpg", bytes);
            PictureRequest request = asShown;
            request.path = path;
            std::once_flag once;
            std::atomic<int> changed{-2};
            std::mutex mutex;
            std::condition_variable ended;
            bool decoded = false;
            PictureReader reader(
                [&](const PictureRequest& asked, const JpegDecodeRun& run) {
                    JpegDecodeRun changing = run;
                    changing.abandoned = [&, given = run.abandoned] {
                        std::call_once(once, [&] { changed = change.act(asked.path); });
                        return given ? given() : false;
                    };
                    std::shared_ptr<const DecodedPicture> picture = DecodeRequestedPicture(asked, changing);
                    {
                        const std::lock_guard<std::mutex> lock(mutex);
                        decoded = true;
                    }
                    ended.notify_all();
                    return picture;
                },
                DecodeRequestedPictureInFull);
            if (readAhead) {
                reader.ReadAhead({request});
                std::unique_lock<std::mutex> lock(mutex);
                // Bounded only so that a worker that never decodes fails the test instead of hanging it.
                ASSERT_TRUE(ended.wait_for(lock, std::chrono::minutes(1), [&] { return decoded; }));
            }
            const std::shared_ptr<const DecodedPicture> shown = reader.Take(request);
            EXPECT_EQ(changed, 0);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(ThePictureAsOpened(*shown, *expected));
            EXPECT_EQ(reader.GetCounts().decodedHere + reader.GetCounts().decodedByWorker, 1);
            std::remove(path.c_str());
            std::remove((path + ".moved").c_str());
        }
    }
    std::remove(unchanged.c_str());
}

} // namespace

