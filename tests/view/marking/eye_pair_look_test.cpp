#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "view/marking/eye_pair_look.h"

namespace {

// A search the test steps through: each records the picture it was given (told by its width) and
// waits until the test lets that picture through, so which search runs when is up to the test.
class SteppedSearch {
public:
    EyePairLooker::FindFunction Find() {
        return [this](const PicturePixels& pixels, int quarterTurns) { return Search(pixels, quarterTurns); };
    }
    void Let(int width) {
        std::lock_guard<std::mutex> lock(mutex);
        open.insert(width);
        changed.notify_all();
    }
    void LetAll() {
        std::lock_guard<std::mutex> lock(mutex);
        everything = true;
        changed.notify_all();
    }
    void AwaitSearch(int width) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return std::count(searched.begin(), searched.end(), width) > 0; });
    }
    std::vector<int> Searched() {
        std::lock_guard<std::mutex> lock(mutex);
        return searched;
    }
    // The first byte of each picture as the search read it.
    std::vector<int> Read() {
        std::lock_guard<std::mutex> lock(mutex);
        return read;
    }

private:
    EyePair Search(const PicturePixels& pixels, int quarterTurns) {
        std::unique_lock<std::mutex> lock(mutex);
        searched.push_back(pixels.width);
        changed.notify_all();
        changed.wait(lock, [&] { return everything || open.count(pixels.width) > 0; });
        read.push_back(pixels.first ? pixels.first[0] : -1);
        // The answer tells which search gave it: the turn it was asked for, and the picture's width.
        EyePair pair;
        pair.refusal = EyePairRefusal::None;
        pair.eyes[0].x = quarterTurns;
        pair.eyes[0].y = pixels.width;
        return pair;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> searched;
    std::vector<int> read;
    std::set<int> open;
    bool everything = false;
};

// A picture of width pixels in one row, all of value, held only by what the request keeps.
EyePairLookRequest Request(int width, std::uint8_t value, int quarterTurns, std::atomic<int>* heard) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<size_t>(width) * 3, value);
    EyePairLookRequest request;
    request.pixels.first = bytes->data();
    request.pixels.bytesPerPixel = 3;
    request.pixels.rowBytes = bytes->size();
    request.pixels.width = request.pixels.fullWidth = width;
    request.pixels.height = request.pixels.fullHeight = 1;
    request.pixelsOwner = bytes;
    request.quarterTurns = quarterTurns;
    if (heard)
        request.answered = [heard] { ++*heard; };
    return request;
}

class LookerWithSteppedSearch : public ::testing::Test {
protected:
    // The looker must not be left waiting in a search when it joins its thread.
    ~LookerWithSteppedSearch() override { search.LetAll(); }

    void AwaitHeard(int count) {
        while (heard.load() < count)
            std::this_thread::yield();
    }

    SteppedSearch search;
    std::atomic<int> heard{0};
    EyePairLooker looker{search.Find()};
};

TEST_F(LookerWithSteppedSearch, EachAnswerCarriesItsLooksNumberAndALookNotBegunGivesWayToANewerOne) {
    const std::uint64_t first = looker.Look(Request(10, 1, 0, &heard));
    search.AwaitSearch(10);
    // Asked while the first runs: the second waits, and gives way to the third before it begins.
    const std::uint64_t second = looker.Look(Request(20, 2, 1, &heard));
    const std::uint64_t third = looker.Look(Request(30, 3, 3, &heard));
    EXPECT_NE(first, 0u);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_FALSE(looker.TakeAnswer());
    search.Let(10);
    search.Let(30);
    AwaitHeard(2);
    const auto answerOfFirst = looker.TakeAnswer();
    const auto answerOfThird = looker.TakeAnswer();
    ASSERT_TRUE(answerOfFirst);
    ASSERT_TRUE(answerOfThird);
    EXPECT_FALSE(looker.TakeAnswer());
    EXPECT_EQ(answerOfFirst->look, first);
    EXPECT_EQ(answerOfFirst->pair.eyes[0].y, 10.0);
    EXPECT_EQ(answerOfFirst->pixels.width, 10);
    EXPECT_EQ(answerOfThird->look, third);
    EXPECT_EQ(answerOfThird->pair.eyes[0].x, 3.0);
    EXPECT_EQ(answerOfThird->pair.eyes[0].y, 30.0);
    EXPECT_EQ(search.Searched(), (std::vector<int>{10, 30}));
    EXPECT_EQ(heard.load(), 2);
}

TEST_F(LookerWithSteppedSearch, ThePixelsStayWholeUntilTheirAnswerIsLetGo) {
    EyePairLookRequest request = Request(10, 77, 0, &heard);
    const std::weak_ptr<const void> pixels = request.pixelsOwner;
    looker.Look(std::move(request));
    search.AwaitSearch(10);
    // Whoever asked keeps nothing of the picture now, as a window that went on to another picture.
    EXPECT_FALSE(pixels.expired());
    search.Let(10);
    AwaitHeard(1);
    EXPECT_EQ(search.Read(), (std::vector<int>{77}));
    {
        const auto answer = looker.TakeAnswer();
        ASSERT_TRUE(answer);
        EXPECT_FALSE(pixels.expired());
    }
    EXPECT_TRUE(pixels.expired());
}

// Closing while a search runs waits for it, and a look that waits is never begun: nothing the search
// uses goes before it ends (the sanitizer build would report it).
TEST(EyePairLooker, ClosingWhileALookRunsWaitsForItAndBeginsNoOther) {
    SteppedSearch search;
    std::thread letGo;
    {
        EyePairLooker looker(search.Find());
        looker.Look(Request(10, 1, 0, nullptr));
        search.AwaitSearch(10);
        looker.Look(Request(20, 2, 0, nullptr));
        // Let go only while the looker is being destroyed: its thread is then still in the search.
        letGo = std::thread([&] { search.LetAll(); });
    }
    letGo.join();
    EXPECT_EQ(search.Searched(), (std::vector<int>{10}));
    EXPECT_EQ(search.Read(), (std::vector<int>{1}));
}

TEST(EyePairLooker, ThePreparationRunsFirstOnTheLookersThreadAndALookWaitsForIt) {
    SteppedSearch search;
    std::mutex mutex;
    std::condition_variable changed;
    bool prepared = false;
    bool letPrepare = false;
    std::thread::id preparedOn;
    {
        EyePairLooker looker(search.Find(), [&] {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return letPrepare; });
            preparedOn = std::this_thread::get_id();
            prepared = true;
        });
        search.LetAll();
        std::atomic<int> heard{0};
        looker.Look(Request(10, 1, 0, &heard));
        // Asked while the preparation waits: not searched before it is done.
        EXPECT_TRUE(search.Searched().empty());
        {
            std::lock_guard<std::mutex> lock(mutex);
            letPrepare = true;
        }
        changed.notify_all();
        while (heard.load() < 1)
            std::this_thread::yield();
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(prepared);
        EXPECT_NE(preparedOn, std::this_thread::get_id());
    }
    EXPECT_EQ(search.Searched(), (std::vector<int>{10}));
}

// Nothing is made ready at the start, which would take a core from the first picture; once asked for,
// or at the first look, it is made ready once, however often it is asked for again.
TEST(EyePairLooker, ThePreparationRunsOnceWhenAskedForOrAtTheFirstLookAndNeverByItself) {
    struct Case {
        const char* name;
        bool withPreparation;
        // P: the preparation asked for (and, with one, waited for until it ran); L: a look, waited for
        // until it is answered.
        const char* steps;
        int runs;
    };
    const Case cases[] = {
        {"neither asked for nor looked", true, "", 0},
        {"asked for", true, "P", 1},
        {"asked for again once it ran", true, "PP", 1},
        {"a look without an ask", true, "L", 1},
        {"asked for, then looks", true, "PLL", 1},
        {"a look, then asked for, then another look", true, "LPL", 1},
        {"asked for without a preparation: the look goes on", false, "PL", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteppedSearch search;
        search.LetAll();
        std::atomic<int> runs{0};
        std::atomic<int> heard{0};
        int looks = 0;
        {
            EyePairLooker looker(search.Find(), c.withPreparation ? std::function<void()>([&] { ++runs; }) : nullptr);
            for (const char* step = c.steps; *step; ++step) {
                if (*step == 'P') {
                    looker.Prepare();
                    while (c.withPreparation && runs.load() < 1)
                        std::this_thread::yield();
                    continue;
                }
                ++looks;
                looker.Look(Request(10 * looks, 1, 0, &heard));
                while (heard.load() < looks)
                    std::this_thread::yield();
            }
            // Nothing tells that the thread waits idle; a looker that would prepare by itself is given
            // the time to do it.
            if (!*c.steps)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(runs.load(), c.runs);
        EXPECT_EQ(static_cast<int>(search.Searched().size()), looks);
    }
}

} // namespace
