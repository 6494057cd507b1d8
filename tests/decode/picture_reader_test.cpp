#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "decode/picture_reader.h"

namespace {

PictureRequest Request(const std::string& path, std::uint64_t writeTime = 1) {
    PictureRequest request;
    request.path = path;
    request.fileSize = 1000;
    request.writeTime = writeTime;
    request.boxWidth = 640;
    request.boxHeight = 480;
    return request;
}

// A picture that tells which request it was decoded for.
std::shared_ptr<const DecodedPicture> PictureFor(const PictureRequest& request) {
    auto picture = std::make_shared<DecodedPicture>();
    picture->width = request.boxWidth;
    picture->fullWidth = static_cast<int>(request.writeTime);
    picture->pixels.assign(request.path.begin(), request.path.end());
    return picture;
}

std::string PathOf(const std::shared_ptr<const DecodedPicture>& picture) {
    return picture ? std::string(picture->pixels.begin(), picture->pixels.end()) : std::string("(none)");
}

std::shared_ptr<const DecodedBgrPicture> FullPictureFor(const PictureRequest& request) {
    auto picture = std::make_shared<DecodedBgrPicture>();
    picture->fullWidth = static_cast<int>(request.writeTime);
    picture->bytes.assign(request.path.begin(), request.path.end());
    return picture;
}

std::string PathOf(const std::shared_ptr<const DecodedBgrPicture>& picture) {
    return picture ? std::string(picture->bytes.begin(), picture->bytes.end()) : std::string("(none)");
}

// A decoder the test steps through: each decode is recorded and then waits until the test lets that
// path finish, so what the worker does and in which order is up to the test, not to the machine.
class SteppedDecoder {
public:
    std::shared_ptr<const DecodedPicture> Decode(const PictureRequest& request) {
        std::unique_lock<std::mutex> lock(mutex);
        calls.push_back(request.path);
        changed.notify_all();
        changed.wait(lock, [&] { return everything || open.count(request.path) > 0; });
        if (failing.count(request.path))
            return nullptr;
        return PictureFor(request);
    }
    // The full size of a picture, recorded and let go as "full:" and its path.
    std::shared_ptr<const DecodedBgrPicture> DecodeInFull(const PictureRequest& request) {
        const std::string name = "full:" + request.path;
        std::unique_lock<std::mutex> lock(mutex);
        calls.push_back(name);
        changed.notify_all();
        changed.wait(lock, [&] { return everything || open.count(name) > 0; });
        return FullPictureFor(request);
    }

    void Let(const std::string& path, bool fail = false) {
        std::lock_guard<std::mutex> lock(mutex);
        open.insert(path);
        if (fail)
            failing.insert(path);
        changed.notify_all();
    }
    void LetAll() {
        std::lock_guard<std::mutex> lock(mutex);
        everything = true;
        changed.notify_all();
    }
    // Waits until the decode of path has begun (count times in all).
    void AwaitCall(const std::string& path, int count = 1) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return CallsOf(path) >= count; });
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    int CallsOf(const std::string& path) const {
        int n = 0;
        for (const std::string& call : calls)
            n += call == path ? 1 : 0;
        return n;
    }
    int CountOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return CallsOf(path);
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::set<std::string> open;
    std::set<std::string> failing;
    bool everything = false;
};

class ReaderWithSteppedDecoder : public ::testing::Test {
protected:
    // The worker must not be left waiting in a decode when the reader joins it.
    ~ReaderWithSteppedDecoder() override { decoder.LetAll(); }

    // Waits for the worker to have answered count requests in all.
    void AwaitWorker(int count) {
        while (reader.GetCounts().decodedByWorker < count)
            std::this_thread::yield();
    }

    SteppedDecoder decoder;
    PictureReader reader{[this](const PictureRequest& request, const JpegDecodeRun&) { return decoder.Decode(request); },
                         [this](const PictureRequest& request) { return decoder.DecodeInFull(request); }};
};

TEST_F(ReaderWithSteppedDecoder, ReadsTheNextPictureFirstAndServesItWithoutDecodingAgain) {
    decoder.Let("1");
    EXPECT_EQ(PathOf(reader.Take(Request("1"))), "1");
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("2");
    decoder.Let("2");
    decoder.AwaitCall("0");
    decoder.Let("0");
    AwaitWorker(2);
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"1", "2", "0"}));

    EXPECT_EQ(PathOf(reader.Take(Request("2"))), "2");
    // Coming back to the picture left is served from the cache as well.
    reader.ReadAhead({Request("3"), Request("1")});
    EXPECT_EQ(PathOf(reader.Take(Request("1"))), "1");
    EXPECT_EQ(reader.GetCounts().decodedHere, 1);
    EXPECT_EQ(decoder.CountOf("2"), 1);
    EXPECT_EQ(decoder.CountOf("1"), 1);
}

TEST_F(ReaderWithSteppedDecoder, AStepToThePictureBeingReadWaitsForThatDecode) {
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("2");
    auto taken = std::async(std::launch::async, [&] { return reader.Take(Request("2")); });
    // Either the step waits for the worker, or it wrongly began a decode of its own.
    while (reader.GetCounts().waitedForWorker < 1 && decoder.CountOf("2") < 2)
        std::this_thread::yield();
    decoder.Let("2");
    EXPECT_EQ(PathOf(taken.get()), "2");
    EXPECT_EQ(decoder.CountOf("2"), 1);
    EXPECT_EQ(reader.GetCounts().decodedHere, 0);
}

TEST_F(ReaderWithSteppedDecoder, AFailedReadAheadIsNotDecodedASecondTimeByTheWaitingStep) {
    reader.ReadAhead({Request("2")});
    decoder.AwaitCall("2");
    auto taken = std::async(std::launch::async, [&] { return reader.Take(Request("2")); });
    while (reader.GetCounts().waitedForWorker < 1)
        std::this_thread::yield();
    decoder.Let("2", true);
    EXPECT_EQ(taken.get(), nullptr);
    EXPECT_EQ(decoder.CountOf("2"), 1);
}

TEST_F(ReaderWithSteppedDecoder, AJumpDropsTheReadAheadThatNoLongerHelps) {
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("2");
    decoder.Let("0");
    // The jump's picture is decoded at once, while the worker is still in the old neighbour; the
    // worker finishes that one meanwhile and must not go on to the other old neighbour.
    auto jumped = std::async(std::launch::async, [&] { return reader.Take(Request("9")); });
    decoder.AwaitCall("9");
    decoder.Let("2");
    AwaitWorker(1);
    decoder.Let("9");
    EXPECT_EQ(PathOf(jumped.get()), "9");
    reader.ReadAhead({Request("10"), Request("8")});
    decoder.Let("10");
    decoder.Let("8");
    AwaitWorker(3);
    // "0" was never started; "2" came too late and was not kept.
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"2", "9", "10", "8"}));
    EXPECT_EQ(reader.GetCounts().droppedLate, 1);
    EXPECT_EQ(PathOf(reader.Take(Request("10"))), "10");
    EXPECT_EQ(reader.GetCounts().decodedHere, 1);
    EXPECT_EQ(PathOf(reader.Take(Request("2"))), "2");
    EXPECT_EQ(reader.GetCounts().decodedHere, 2);
}

TEST_F(ReaderWithSteppedDecoder, AFileRewrittenAfterItWasReadAheadIsDecodedAnew) {
    decoder.Let("2");
    reader.ReadAhead({Request("2", 1)});
    AwaitWorker(1);
    const auto rewritten = reader.Take(Request("2", 7));
    ASSERT_NE(rewritten, nullptr);
    EXPECT_EQ(rewritten->fullWidth, 7);
    EXPECT_EQ(decoder.CountOf("2"), 2);
}

TEST_F(ReaderWithSteppedDecoder, QuickStepsTakeOnlyWhatIsReadyAndQueueNothing) {
    decoder.Let("1");
    reader.Take(Request("1"));
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("2");
    EXPECT_EQ(reader.Ready(Request("2")), nullptr);
    EXPECT_EQ(reader.Ready(Request("3")), nullptr);
    EXPECT_EQ(PathOf(reader.Ready(Request("1"))), "1");
    decoder.Let("2");
    AwaitWorker(1);
    // Nothing else was asked of the decoder: neither "0" nor the pictures stepped over.
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(reader.GetCounts().decodedHere, 1);
}

// The worker is in a decode when the reader goes: the reader waits for it, and nothing of the reader
// is used after it is gone (the sanitizer build would report it).
TEST(PictureReader, ClosingWhileTheWorkerDecodesWaitsForThatDecode) {
    SteppedDecoder decoder;
    std::thread letGo;
    {
        PictureReader reader([&](const PictureRequest& request, const JpegDecodeRun&) { return decoder.Decode(request); },
                             [&](const PictureRequest& request) { return decoder.DecodeInFull(request); });
        reader.ReadAhead({Request("2"), Request("0")});
        decoder.AwaitCall("2");
        // Let go only while the reader is being destroyed: its worker is then still in the decode.
        letGo = std::thread([&] { decoder.LetAll(); });
    }
    letGo.join();
    const std::vector<std::string> calls = decoder.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "2");
}

// The real thread at full speed against a window thread stepping back and forth and jumping: every
// picture handed out is the one asked for, whoever decoded it.
TEST(PictureReader, EveryPictureTakenIsTheOneAskedForWhileTheWorkerRuns) {
    PictureReader reader([](const PictureRequest& request, const JpegDecodeRun&) { return PictureFor(request); },
                         FullPictureFor);
    const int count = 40;
    int current = 0;
    unsigned step = 12345;
    for (int i = 0; i < 2000; ++i) {
        step = step * 1103515245u + 12345u;
        const int move = static_cast<int>((step >> 16) % 7);
        current = move == 0 ? static_cast<int>((step >> 8) % count) : (current + (move < 4 ? 1 : count - 1)) % count;
        const std::uint64_t writeTime = 1 + (i / 500);
        const auto picture = reader.Take(Request(std::to_string(current), writeTime));
        ASSERT_EQ(PathOf(picture), std::to_string(current));
        ASSERT_EQ(picture->fullWidth, static_cast<int>(writeTime));
        reader.ReadAhead({Request(std::to_string((current + 1) % count), writeTime),
                          Request(std::to_string((current + count - 1) % count), writeTime)});
    }
}

// The decode on the spot has the worker for its second thread: work lent to it runs there while the
// worker is free, and work lent while the worker is in a full size's decode is withdrawn when taken
// back, never to run once the worker is free again (it would use the decode's memory after the decode).
TEST(PictureReader, LendsItsWorkerToTheDecodeOnTheSpotWhenFree) {
    SteppedDecoder decoder;
    std::mutex mutex;
    std::condition_variable ran;
    std::vector<std::string> ranFor;
    std::vector<bool> ranOnTheCaller;
    const std::thread::id caller = std::this_thread::get_id();
    {
        PictureReader reader(
            [&](const PictureRequest& request, const JpegDecodeRun& run) {
                if (run.lent) {
                    run.lent->Lend([&, path = request.path] {
                        std::lock_guard<std::mutex> lock(mutex);
                        ranFor.push_back(path);
                        ranOnTheCaller.push_back(std::this_thread::get_id() == caller);
                        ran.notify_all();
                    });
                    if (request.path != "busy") {
                        std::unique_lock<std::mutex> lock(mutex);
                        // Bounded only so that work the worker never runs fails the test instead of hanging it.
                        EXPECT_TRUE(ran.wait_for(lock, std::chrono::minutes(1), [&] {
                            return std::find(ranFor.begin(), ranFor.end(), request.path) != ranFor.end();
                        })) << request.path;
                    }
                    run.lent->TakeBack();
                }
                return decoder.Decode(request);
            },
            [&](const PictureRequest& request) { return decoder.DecodeInFull(request); });
        decoder.Let("free");
        decoder.Let("busy");
        decoder.Let("free again");
        EXPECT_EQ(PathOf(reader.Take(Request("free"))), "free");
        reader.ReadInFull(Request("free"));
        decoder.AwaitCall("full:free");
        EXPECT_EQ(PathOf(reader.Take(Request("busy"))), "busy");
        decoder.Let("full:free");
        while (reader.GetCounts().decodedInFullByWorker < 1)
            std::this_thread::yield();
        EXPECT_EQ(PathOf(reader.Take(Request("free again"))), "free again");
    }
    EXPECT_EQ(ranFor, (std::vector<std::string>{"free", "free again"}));
    EXPECT_EQ(ranOnTheCaller, (std::vector<bool>{false, false}));
}

TEST_F(ReaderWithSteppedDecoder, TheFullSizeGoesBeforeTheReadAheadAndIsHandedOverOnce) {
    decoder.Let("1");
    reader.Take(Request("1"));
    reader.ReadInFull(Request("1"));
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("full:1");
    // Taken while the worker decodes it: the taker waits for that decode instead of starting its own.
    auto taken = std::async(std::launch::async, [&] { return reader.TakeInFull(Request("1")); });
    while (reader.GetCounts().waitedForFullSize < 1)
        std::this_thread::yield();
    decoder.Let("full:1");
    EXPECT_EQ(PathOf(taken.get()), "1");
    decoder.Let("2");
    decoder.Let("0");
    AwaitWorker(2);
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"1", "full:1", "2", "0"}));
    EXPECT_EQ(reader.GetCounts().decodedInFullByWorker, 1);
    // Handed over, the reader holds it no more: the full size is held once, by the taker.
    auto again = std::async(std::launch::async, [&] { return reader.TakeInFull(Request("1")); });
    decoder.AwaitCall("full:1", 2);
    EXPECT_EQ(PathOf(again.get()), "1");
    EXPECT_EQ(reader.GetCounts().decodedInFullHere, 1);
}

TEST_F(ReaderWithSteppedDecoder, AFullSizeNotBegunIsDecodedByTheTakerAndNotAgainByTheWorker) {
    // The worker is in a neighbour's decode when the full size is asked for and wanted at once.
    reader.ReadAhead({Request("2")});
    decoder.AwaitCall("2");
    reader.ReadInFull(Request("1"));
    auto taken = std::async(std::launch::async, [&] { return reader.TakeInFull(Request("1")); });
    decoder.AwaitCall("full:1");
    decoder.Let("full:1");
    EXPECT_EQ(PathOf(taken.get()), "1");
    decoder.Let("2");
    AwaitWorker(1);
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"2", "full:1"}));
    EXPECT_EQ(reader.GetCounts().decodedInFullHere, 1);
    EXPECT_EQ(reader.GetCounts().decodedInFullByWorker, 0);
}

TEST_F(ReaderWithSteppedDecoder, AnotherCurrentPictureOrNoneDropsTheFullSize) {
    const struct {
        const char* path;
        void (*leave)(PictureReader& reader);
    } cases[] = {
        {"step", [](PictureReader& current) { current.Take(Request("2")); }},
        {"quick step", [](PictureReader& current) { current.Ready(Request("2")); }},
        {"no picture", [](PictureReader& current) { current.DropInFull(); }},
    };
    decoder.Let("2");
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ++round;
        const std::string full = std::string("full:") + c.path;
        reader.ReadInFull(Request(c.path));
        decoder.AwaitCall(full);
        c.leave(reader);
        decoder.Let(full);
        while (reader.GetCounts().decodedInFullByWorker < round)
            std::this_thread::yield();
        // Come too late, it was not kept: taking it decodes it again.
        EXPECT_EQ(reader.GetCounts().droppedLate, round);
        EXPECT_EQ(PathOf(reader.TakeInFull(Request(c.path))), c.path);
        EXPECT_EQ(reader.GetCounts().decodedInFullHere, round);
        EXPECT_EQ(decoder.CountOf(full), 2);
    }
}

TEST_F(ReaderWithSteppedDecoder, WhoAskedForTheFullSizeHearsOnceItCanBeTakenWithoutAWait) {
    std::atomic<int> heard{0};
    const auto hear = [&] { ++heard; };
    reader.ReadInFull(Request("1"), hear);
    decoder.AwaitCall("full:1");
    // Still in the worker's decode: nothing to hear yet.
    EXPECT_EQ(heard.load(), 0);
    decoder.Let("full:1");
    while (heard.load() < 1)
        std::this_thread::yield();
    // Asked again once decoded, it is heard at once, on the asking thread.
    reader.ReadInFull(Request("1"), hear);
    EXPECT_EQ(heard.load(), 2);
    EXPECT_EQ(PathOf(reader.TakeInFull(Request("1"))), "1");
    EXPECT_EQ(reader.GetCounts().waitedForFullSize, 0);
    EXPECT_EQ(reader.GetCounts().decodedInFullHere, 0);

    // Dropped while the worker decodes it, by another current picture: there is nothing to take, and
    // nothing is heard.
    reader.ReadInFull(Request("3"), hear);
    decoder.AwaitCall("full:3");
    decoder.Let("2");
    reader.Take(Request("2"));
    decoder.Let("full:3");
    while (reader.GetCounts().decodedInFullByWorker < 2)
        std::this_thread::yield();
    EXPECT_EQ(heard.load(), 2);
}

TEST_F(ReaderWithSteppedDecoder, WhoWaitsForTheWorkerToBeIdleHearsOnceTheNeighboursAreDecoded) {
    std::atomic<int> heard{0};
    reader.WhenIdle([&] { ++heard; });
    decoder.Let("1");
    reader.Take(Request("1"));
    reader.ReadAhead({Request("2"), Request("0")});
    decoder.AwaitCall("2");
    EXPECT_EQ(heard.load(), 0);
    decoder.Let("2");
    decoder.AwaitCall("0");
    // One neighbour decoded, another to go: still busy.
    EXPECT_EQ(heard.load(), 0);
    decoder.Let("0");
    while (heard.load() < 1)
        std::this_thread::yield();

    // Heard once: the worker idle again after the next read-ahead tells no one.
    const int letGo = reader.GetCounts().sparesLetGo;
    decoder.Let("3");
    reader.ReadAhead({Request("3")});
    while (reader.GetCounts().sparesLetGo == letGo)
        std::this_thread::yield();
    EXPECT_EQ(heard.load(), 1);
}

TEST_F(ReaderWithSteppedDecoder, AReadAheadWithNothingToDecodeIsHeardAsIdleAtOnce) {
    std::atomic<int> heard{0};
    reader.WhenIdle([&] { ++heard; });
    decoder.Let("1");
    reader.Take(Request("1"));
    // The only picture of its folder: no neighbour to read.
    reader.ReadAhead({});
    while (heard.load() < 1)
        std::this_thread::yield();
    EXPECT_EQ(decoder.Calls(), (std::vector<std::string>{"1"}));
}

} // namespace
