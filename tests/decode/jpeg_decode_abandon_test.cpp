#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "decode/jpeg_decode.h"
#include "decode/picture_file_decode.h"
#include "decode/warm_buffers.h"
#include "tests/decode/encoder_files.h"
#include "tests/decode/same_pixels.h"

// Decodes whose rows are shared between two threads, and decodes given up midway, against the same
// file decoded whole by one thread. The textured files (tests/data/jpeg/make-textured-fixtures.sh)
// differ from row to row, so that a row out of place or missing shows.
namespace {

JpegDecodeRun Threads(int threads) {
    JpegDecodeRun run;
    run.threads = threads;
    return run;
}

struct SharedFile {
    const char* name;
    // The rows are shared: the file has restart markers, one of them near halfway.
    bool shared;
};

// Files of one scan with restart markers entered near halfway (every subsampling and grey, an interval
// a row of blocks or three blocks that end within rows), and files the rows of which stay with one
// thread: without restart markers (every subsampling, grey, arithmetic coding, YCCK), with a marker
// at every row but too few rows to enter at one, and progressive.
const SharedFile sharedFiles[] = {
    {"textured_tall_restart_444.jpg", true},
    {"textured_tall_restart_422.jpg", true},
    {"textured_tall_restart_420.jpg", true},
    {"textured_tall_restart_440.jpg", true},
    {"textured_tall_restart_gray.jpg", true},
    {"textured_tall_restart_420_3b.jpg", true},
    {"textured_444.jpg", false},
    {"textured_422.jpg", false},
    {"textured_420.jpg", false},
    {"textured_440.jpg", false},
    {"textured_gray.jpg", false},
    {"textured_arithmetic.jpg", false},
    {"textured_ycck.jpg", false},
    {"textured_restart.jpg", false},
    {"textured_progressive.jpg", false},
};

// Holds the calling thread at its first check until the lower part's thread has checked once: a
// lower part that has not begun when the upper part reaches the seam is given up, which on a busy
// machine happens to small pictures, and the test would not see the rows shared.
class AwaitLowerPart {
public:
    JpegDecodeRun Run(JpegRowSharing& sharing) {
        JpegDecodeRun run = Threads(2);
        run.sharing = &sharing;
        run.abandoned = [this] { return Check(); };
        return run;
    }

private:
    bool Check() {
        std::unique_lock<std::mutex> lock(mutex);
        if (std::this_thread::get_id() != caller) {
            lowerChecked = true;
            changed.notify_all();
            return false;
        }
        // Bounded only so that a lower part that never starts fails the test instead of hanging it.
        changed.wait_for(lock, std::chrono::minutes(1), [this] { return lowerChecked; });
        return false;
    }

    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool lowerChecked = false;
};

TEST(SharedRows, GiveTheOneThreadPixelsForEveryKindAndScale) {
    for (const SharedFile& file : sharedFiles) {
        const std::string bytes = ReadJpegFixture(file.name);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            DecodedPicture alone;
            DecodedPicture shared;
            JpegRowSharing sharing;
            AwaitLowerPart await;
            JpegDecodeRun run = file.shared ? await.Run(sharing) : Threads(2);
            run.sharing = &sharing;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, alone));
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, shared, run));
            EXPECT_TRUE(SamePixels(shared, alone)) << file.name << " at " << eighths << "/8";
            EXPECT_EQ(file.shared, sharing.lowerRows > 0) << file.name << " at " << eighths << "/8";
            // The same read from the file in pieces, each part opening it on its own.
            DecodedPicture fromFile;
            JpegRowSharing fileSharing;
            AwaitLowerPart awaitFile;
            JpegDecodeRun fileRun = file.shared ? awaitFile.Run(fileSharing) : Threads(2);
            fileRun.sharing = &fileSharing;
            ASSERT_EQ(JpegDecodeOk,
                      DecodeJpegFile(JpegFixturePath(file.name), eighths, JpegFullPixelLimit, fromFile, fileRun));
            EXPECT_TRUE(SamePixels(fromFile, alone)) << file.name << " from the file at " << eighths << "/8";
            EXPECT_EQ(sharing.lowerRows, fileSharing.lowerRows) << file.name << " from the file at " << eighths << "/8";
        }
    }
}

// A file that ends early or declares more rows than it holds: the lower part finds no rows of its
// own, and the picture is what one thread makes of it, grey below the data.
TEST(SharedRows, GiveTheOneThreadPixelsForFilesShortOfData) {
    for (const char* file : {"cut_short.jpg", "bomb_20000.jpg"}) {
        const std::string bytes = ReadJpegFixture(file);
        for (int eighths : {1, 8}) {
            DecodedPicture alone;
            DecodedPicture shared;
            const int result = DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegShownPixelLimit, alone);
            EXPECT_EQ(result, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegShownPixelLimit, shared, Threads(2)))
                << file << " at " << eighths << "/8";
            DecodedPicture fromFile;
            EXPECT_EQ(result, DecodeJpegFile(JpegFixturePath(file), eighths, JpegShownPixelLimit, fromFile, Threads(2)))
                << file << " at " << eighths << "/8";
            if (result == JpegDecodeOk) {
                EXPECT_FALSE(alone.complete) << file;
                EXPECT_TRUE(SamePixels(shared, alone)) << file << " at " << eighths << "/8";
                EXPECT_TRUE(SamePixels(fromFile, alone)) << file << " from the file at " << eighths << "/8";
            }
        }
    }
}

// The file with 24 bytes of its codes at share of its size spoilt (no marker, no stuffing among them):
// other codes, decoded as they come.
std::string SpoiltAt(const std::string& bytes, double share) {
    return std::string(bytes).replace(static_cast<std::size_t>(bytes.size() * share), 24, 24, '\x55');
}

// The file with its count-th restart marker numbered as the one after it, which the library warns of
// and resynchronises after.
std::string WithRestartMisnumbered(const std::string& bytes, int count) {
    std::string spoilt = bytes;
    const std::size_t scan = spoilt.find("\xFF\xDA");
    for (std::size_t at = scan + 2; at + 1 < spoilt.size(); ++at) {
        const auto marker = static_cast<std::uint8_t>(spoilt[at + 1]);
        if (static_cast<std::uint8_t>(spoilt[at]) != 0xFF || marker < 0xD0 || marker > 0xD7 || --count > 0)
            continue;
        spoilt[at + 1] = static_cast<char>(0xD0 + (marker - 0xD0 + 1) % 8);
        break;
    }
    return spoilt;
}

// Codes spoilt above or below the seam of a file entered at a restart marker (its 33 rows of blocks
// entered at the 16th): the picture is what one thread makes of it. Where the library had to
// resynchronise at a marker, only a decoder that came the whole way reproduces what it did, and the
// rows stay with one thread.
TEST(SharedRows, GiveTheOneThreadPixelsForCorruptData) {
    const std::string restarts = ReadJpegFixture("textured_tall_restart_420.jpg");
    struct Case {
        const char* what;
        std::string bytes;
        bool resynchronised;
    } cases[] = {
        {"codes spoilt above the seam", SpoiltAt(restarts, 0.3), false},
        {"codes spoilt below the seam", SpoiltAt(restarts, 0.8), false},
        {"marker misnumbered above the seam", WithRestartMisnumbered(restarts, 5), true},
        {"marker misnumbered below the seam", WithRestartMisnumbered(restarts, 25), true},
    };
    for (const Case& c : cases) {
        DecodedPicture alone;
        DecodedPicture shared;
        AwaitLowerPart await;
        JpegRowSharing sharing;
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(c.bytes), c.bytes.size(), 8, JpegFullPixelLimit, alone));
        ASSERT_EQ(JpegDecodeOk,
                  DecodeJpeg(Bytes(c.bytes), c.bytes.size(), 8, JpegFullPixelLimit, shared, await.Run(sharing)));
        EXPECT_TRUE(SamePixels(shared, alone)) << c.what;
        if (c.resynchronised) {
            EXPECT_EQ(sharing.lowerRows, 0) << c.what;
        }
    }
}

// A file with restart markers whose data ends around the seam, at every scale: the picture shows the
// rows one thread shows before it stops, even where the data ends within a call for rows that reaches
// past the seam.
TEST(SharedRows, GiveTheOneThreadPixelsForDataEndingAroundTheSeam) {
    const std::string whole = ReadJpegFixture("textured_tall_restart_420.jpg");
    for (std::size_t cut = whole.size() * 2 / 5; cut < whole.size() * 3 / 5; cut += 41) {
        const std::string bytes = whole.substr(0, cut);
        for (int eighths = 1; eighths <= 8; ++eighths) {
            DecodedPicture alone;
            DecodedPicture shared;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, alone));
            ASSERT_EQ(JpegDecodeOk,
                      DecodeJpeg(Bytes(bytes), bytes.size(), eighths, JpegFullPixelLimit, shared, Threads(2)));
            EXPECT_TRUE(SamePixels(shared, alone)) << "cut at " << cut << " at " << eighths << "/8";
        }
    }
}

// A camera-sized picture with restart markers shown in a window, read from its file as the program
// reads it: big enough for both threads.
TEST(SharedRows, GiveTheOneThreadPixelsForACameraSizedPictureInAWindow) {
    ShownArea area;
    area.box = {0, 0, 1920, 1080};
    DecodedPicture alone;
    DecodedPicture shared;
    AwaitLowerPart await;
    JpegRowSharing sharing;
    const std::string path = JpegFixturePath("cjpeg_8000x6000_restart.jpg");
    ASSERT_EQ(JpegDecodeOk, DecodePictureFile(path, area, alone));
    ASSERT_EQ(JpegDecodeOk, DecodePictureFile(path, area, shared, await.Run(sharing)));
    EXPECT_EQ(alone.scaleEighths, 2);
    EXPECT_GT(sharing.lowerRows, 0);
    EXPECT_TRUE(SamePixels(shared, alone));
}

// A thread lent to a decode for its second core's work that starts on it at once.
class FreeThread : public JpegLentThread {
public:
    void Lend(std::function<void()> work) override {
        ++lent;
        thread = std::thread(std::move(work));
    }
    void TakeBack() override {
        ++takenBack;
        thread.join();
    }
    int lent = 0;
    int takenBack = 0;

private:
    std::thread thread;
};

// One busy until the decode ends: the work lent to it is withdrawn when taken back and never runs.
class BusyThread : public JpegLentThread {
public:
    void Lend(std::function<void()> work) override {
        ++lent;
        waiting = std::move(work);
    }
    void TakeBack() override {
        ++takenBack;
        waiting = nullptr;
    }
    int lent = 0;
    int takenBack = 0;

private:
    std::function<void()> waiting;
};

// The second core's work done by a thread lent to the decode, or left to the calling thread when the
// one lent is busy: the calling thread then greys what the greyer would have and decodes the lower
// part's rows itself. Decoded into memory another picture left behind, so that a row left ungreyed
// shows; every piece of work lent is taken back before the decode returns.
TEST(SharedRows, GiveTheOneThreadPixelsWithTheSecondThreadLent) {
    const SharedFile files[] = {
        {"textured_tall_restart_420.jpg", true},
        {"textured_420.jpg", false},
        {"textured_progressive.jpg", false},
        {"cut_short.jpg", false},
    };
    for (const SharedFile& file : files) {
        const std::string path = JpegFixturePath(file.name);
        for (const int eighths : {1, 8}) {
            DecodedPicture alone;
            ASSERT_EQ(JpegDecodeOk, DecodeJpegFile(path, eighths, JpegFullPixelLimit, alone)) << file.name;
            for (const bool busy : {false, true}) {
                SCOPED_TRACE(::testing::Message() << file.name << " at " << eighths << "/8, the thread lent "
                                                  << (busy ? "busy" : "free"));
                const auto buffers = std::make_shared<WarmBuffers>();
                PixelVector leftBehind(alone.pixels.size(), 0xFF123456u);
                const std::uint32_t* memory = leftBehind.data();
                buffers->GivePixels(std::move(leftBehind));
                FreeThread free;
                BusyThread occupied;
                JpegRowSharing sharing;
                AwaitLowerPart await;
                JpegDecodeRun run = file.shared && !busy ? await.Run(sharing) : Threads(2);
                run.sharing = &sharing;
                run.buffers = buffers.get();
                run.lent = busy ? static_cast<JpegLentThread*>(&occupied) : &free;
                DecodedPicture lent;
                ASSERT_EQ(JpegDecodeOk, DecodeJpegFile(path, eighths, JpegFullPixelLimit, lent, run));
                EXPECT_EQ(lent.pixels.data(), memory);
                EXPECT_TRUE(SamePixels(lent, alone));
                EXPECT_EQ(file.shared && !busy, sharing.lowerRows > 0);
                EXPECT_EQ(busy ? occupied.lent : free.lent, 1);
                EXPECT_EQ(busy ? occupied.takenBack : free.takenBack, 1);
            }
        }
    }
}

// Counts the checks of a decode and, as a flag once set stays set, answers true from the one numbered
// stopAt on.
struct StopAt {
    explicit StopAt(int at) : stopAt(at) {}
    JpegDecodeRun Run(int threads) {
        JpegDecodeRun run;
        run.threads = threads;
        run.abandoned = [this] { return checks++ >= stopAt; };
        return run;
    }
    std::atomic<int> checks{0};
    const int stopAt;
};

// Given up at the first check or the last (before the last rows): nothing is kept, the memory the
// picture had is released, and the next decode of the same bytes is whole.
TEST(AbandonedDecode, LeavesNothingAndTheNextDecodeIsWhole) {
    for (const char* file : {"textured_420.jpg", "textured_progressive.jpg", "textured_ycck.jpg"}) {
        const std::string bytes = ReadJpegFixture(file);
        DecodedPicture whole;
        StopAt never(1 << 30);
        ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, whole, never.Run(1)));
        const int checks = never.checks;
        ASSERT_GT(checks, 1) << file;
        for (int at : {0, checks - 1}) {
            StopAt stop(at);
            DecodedPicture picture;
            EXPECT_EQ(JpegDecodeAbandoned,
                      DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture, stop.Run(1)))
                << file << " check " << at;
            EXPECT_EQ(stop.checks, at + 1) << file;
            EXPECT_EQ(picture.width, 0) << file;
            EXPECT_EQ(picture.pixels.capacity(), 0u) << file << " check " << at;
            DecodedPicture again;
            ASSERT_EQ(JpegDecodeOk, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, again));
            EXPECT_TRUE(SamePixels(again, whole)) << file;
        }
    }
}

// With the rows shared, whichever thread checks first gives up both; a thread lent for the lower part
// or the greyer has its work back before the decode returns.
TEST(AbandonedDecode, GivesUpBothThreadsOfASharedDecode) {
    for (const char* file : {"textured_tall_restart_420.jpg", "textured_420.jpg"}) {
        const std::string bytes = ReadJpegFixture(file);
        StopAt stop(0);
        DecodedPicture picture;
        EXPECT_EQ(JpegDecodeAbandoned,
                  DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, picture, stop.Run(2)))
            << file;
        EXPECT_EQ(picture.pixels.capacity(), 0u) << file;
        for (const bool busy : {false, true}) {
            FreeThread free;
            BusyThread occupied;
            StopAt stopLent(0);
            JpegDecodeRun run = stopLent.Run(2);
            run.lent = busy ? static_cast<JpegLentThread*>(&occupied) : &free;
            DecodedPicture lent;
            EXPECT_EQ(JpegDecodeAbandoned, DecodeJpeg(Bytes(bytes), bytes.size(), 8, JpegFullPixelLimit, lent, run))
                << file;
            EXPECT_EQ(busy ? occupied.lent : free.lent, 1) << file;
            EXPECT_EQ(busy ? occupied.takenBack : free.takenBack, 1) << file;
        }
    }
}

} // namespace
