#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "decode/picture_reader.h"

// The worker's read-ahead given up when the user lands on another picture, and the picture the user
// waits for decoded by every thread of the decode.
namespace {

PictureRequest Request(const std::string& path) {
    PictureRequest request;
    request.path = path;
    request.fileSize = 1000;
    request.writeTime = 1;
    request.boxWidth = 640;
    request.boxHeight = 480;
    return request;
}

std::string PathOf(const std::shared_ptr<const DecodedPicture>& picture) {
    return picture ? std::string(picture->pixels.begin(), picture->pixels.end()) : std::string("(none)");
}

struct Call {
    std::string path;
    int threads;
    bool canBeAbandoned;
    bool operator==(const Call& other) const {
        return path == other.path && threads == other.threads && canBeAbandoned == other.canBeAbandoned;
    }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.path << " on " << call.threads << (call.canBeAbandoned ? " abandonable" : "");
}

// A decoder that runs until the test lets its path finish or the reader gives it up, which it asks
// as the real decoder does, again and again while it works.
class AbandonableDecoder {
public:
    std::shared_ptr<const DecodedPicture> Decode(const PictureRequest& request, const JpegDecodeRun& run) {
        std::unique_lock<std::mutex> lock(mutex);
        calls.push_back({request.path, run.threads, static_cast<bool>(run.abandoned)});
        changed.notify_all();
        while (!everything && open.count(request.path) == 0) {
            if (run.abandoned && run.abandoned())
                return nullptr;
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
        auto picture = std::make_shared<DecodedPicture>();
        picture->pixels.assign(request.path.begin(), request.path.end());
        return picture;
    }

    void Let(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        open.insert(path);
    }
    void LetAll() {
        std::lock_guard<std::mutex> lock(mutex);
        everything = true;
    }
    void AwaitCalls(std::size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return calls.size() >= count; });
    }
    std::vector<Call> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Call> calls;
    std::set<std::string> open;
    bool everything = false;
};

class ReaderWithAbandonableDecoder : public ::testing::Test {
protected:
    ~ReaderWithAbandonableDecoder() override { decoder.LetAll(); }

    void AwaitWorker(int count) {
        while (reader.GetCounts().decodedByWorker < count)
            std::this_thread::yield();
    }

    // The first picture shown and its next neighbour in the worker's decode.
    void ShowFirstWhileTheWorkerDecodesTheSecond() {
        decoder.Let("1");
        ASSERT_EQ(PathOf(reader.Take(Request("1"))), "1");
        reader.ReadAhead({Request("2")});
        decoder.AwaitCalls(2);
    }

    AbandonableDecoder decoder;
    PictureReader reader{[this](const PictureRequest& request,
                                const JpegDecodeRun& run) { return decoder.Decode(request, run); },
                         [](const PictureRequest&) { return std::shared_ptr<const DecodedBgrPicture>(); }};
};

TEST_F(ReaderWithAbandonableDecoder, AJumpAbandonsTheNeighbourAndTheReadAheadStartsAfresh) {
    ShowFirstWhileTheWorkerDecodesTheSecond();
    decoder.Let("5");
    EXPECT_EQ(PathOf(reader.Take(Request("5"))), "5");
    AwaitWorker(1);
    PictureReader::Counts counts = reader.GetCounts();
    EXPECT_EQ(counts.abandoned, 1);
    EXPECT_EQ(counts.decodedHere, 2);
    EXPECT_EQ(counts.droppedLate, 0);

    // Nothing of the neighbour was kept; the read-ahead asked for after the jump is decoded.
    decoder.Let("6");
    decoder.Let("4");
    reader.ReadAhead({Request("6"), Request("4")});
    AwaitWorker(3);
    EXPECT_EQ(decoder.Calls(), (std::vector<Call>{{"1", 2, false},
                                                  {"2", 1, true},
                                                  {"5", 2, false},
                                                  {"6", 1, true},
                                                  {"4", 1, true}}));
    EXPECT_EQ(reader.GetCounts().abandoned, 1);
    EXPECT_EQ(PathOf(reader.Ready(Request("2"))), "(none)");
}

// Landing elsewhere gives the neighbour up; landing on it waits for it or leaves it be.
TEST(PictureReaderAbandoning, OnlyAPictureOtherThanTheNeighbourInDecodeAbandonsIt) {
    struct Case {
        const char* name;
        std::function<std::string(PictureReader&)> land;
        const char* shown;
        int abandoned;
    };
    const Case cases[] = {
        {"jump", [](PictureReader& reader) { return PathOf(reader.Take(Request("5"))); }, "5", 1},
        {"quick step elsewhere", [](PictureReader& reader) { return PathOf(reader.Ready(Request("5"))); }, "(none)", 1},
        {"quick step onto it", [](PictureReader& reader) { return PathOf(reader.Ready(Request("2"))); }, "(none)", 0},
    };
    for (const Case& landing : cases) {
        AbandonableDecoder cased;
        PictureReader caseReader{[&](const PictureRequest& request,
                                     const JpegDecodeRun& run) { return cased.Decode(request, run); },
                                 [](const PictureRequest&) { return std::shared_ptr<const DecodedBgrPicture>(); }};
        cased.Let("1");
        cased.Let("5");
        caseReader.Take(Request("1"));
        caseReader.ReadAhead({Request("2")});
        cased.AwaitCalls(2);
        EXPECT_EQ(landing.land(caseReader), landing.shown) << landing.name;
        if (landing.abandoned == 0)
            cased.Let("2");
        while (caseReader.GetCounts().decodedByWorker < 1)
            std::this_thread::yield();
        EXPECT_EQ(caseReader.GetCounts().abandoned, landing.abandoned) << landing.name;
    }
}

TEST_F(ReaderWithAbandonableDecoder, AStepOntoTheNeighbourInDecodeWaitsForIt) {
    ShowFirstWhileTheWorkerDecodesTheSecond();
    std::thread letGo([&] {
        while (reader.GetCounts().waitedForWorker < 1)
            std::this_thread::yield();
        decoder.Let("2");
    });
    EXPECT_EQ(PathOf(reader.Take(Request("2"))), "2");
    letGo.join();
    const PictureReader::Counts counts = reader.GetCounts();
    EXPECT_EQ(counts.abandoned, 0);
    EXPECT_EQ(counts.decodedHere, 1);
}

} // namespace
