// The search's work spread over kept threads: every piece runs once, pieces that hand out pieces of their
// own end, callers on several threads at once each get their own pieces done, a thread asleep is woken,
// and the pair search gives the same answer on two threads at once as alone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "eyes/eye_pair.h"
#include "eyes/parallel_work.h"
#include "tests/support/eye_picture.h"

namespace {

TEST(ParallelWork, RunsEveryPieceOnceAtAnyCount) {
    for (int count : {0, 1, 2, 7, 8, 9, 100}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        ForEachTogether(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "piece " << i << " of " << count;
        std::vector<int> rows(static_cast<std::size_t>(count), 0);
        InBands(count, 3, [&](int begin, int end) {
            for (int row = begin; row < end; ++row)
                ++rows[static_cast<std::size_t>(row)];
        });
        for (int row = 0; row < count; ++row)
            EXPECT_EQ(rows[static_cast<std::size_t>(row)], 1) << "row " << row << " of " << count;
    }
}

// Pieces that wait for pieces of their own, three levels deep and more of them than there are threads:
// a caller that only waited for the kept threads would wait for ever.
TEST(ParallelWork, PiecesThatHandOutPiecesEnd) {
    std::atomic<int> leaves{0};
    ForEachTogether(12, [&](int) {
        ForEachTogether(12, [&](int) { ForEachTogether(3, [&](int) { ++leaves; }); });
    });
    EXPECT_EQ(leaves.load(), 12 * 12 * 3);
}

TEST(ParallelWork, CallersOnSeveralThreadsAtOnceEachGetTheirPiecesDone) {
    constexpr int Callers = 4;
    constexpr int Pieces = 50;
    std::vector<std::vector<int>> done(Callers, std::vector<int>(Pieces, 0));
    std::vector<std::thread> callers;
    for (int caller = 0; caller < Callers; ++caller)
        callers.emplace_back([&done, caller] {
            std::vector<int>& own = done[static_cast<std::size_t>(caller)];
            for (int round = 0; round < 20; ++round)
                ForEachTogether(Pieces, [&](int i) { ++own[static_cast<std::size_t>(i)]; });
        });
    for (std::thread& caller : callers)
        caller.join();
    for (int caller = 0; caller < Callers; ++caller)
        for (int i = 0; i < Pieces; ++i)
            EXPECT_EQ(done[static_cast<std::size_t>(caller)][static_cast<std::size_t>(i)], 20)
                << "caller " << caller << " piece " << i;
}

// The threads look out for work a short while before they sleep, and a caller for its pieces' end:
// pieces that run long, and batches handed out long after the last, must wake the sleeper every time.
// A wake lost waits for ever, which the test's time limit catches.
TEST(ParallelWork, SleepersAreWokenForLongPiecesAndLateBatches) {
    for (int round = 0; round < 6; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 2 == 0 ? 20 : 0));
        std::vector<std::atomic<int>> runs(6);
        ForEachTogether(6, [&](int i) {
            if (i == 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(round % 3 == 0 ? 20 : 2));
            ++runs[static_cast<std::size_t>(i)];
        });
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << "round " << round << " piece " << i;
    }
}

bool SameFinding(const EyeFinding& a, const EyeFinding& b) {
    return a.refusal == b.refusal && a.circle == b.circle && a.x == b.x && a.y == b.y && a.radius == b.radius &&
           a.irisX == b.irisX && a.irisY == b.irisY && a.irisRadius == b.irisRadius;
}

// Two faces searched on two threads at once, each as many times as the other takes, give exactly the
// answer each gives alone.
TEST(ParallelWork, ThePairSearchOnTwoThreadsAtOnceAnswersAsAlone) {
    const double radius = 44.0;
    const EyePicture faces[] = {
        Render(FaceWithEyes(1600, 1200, {560.37, 571.62}, {1038.81, 592.29}, radius), {1.2, 2.0, 7, 90}),
        Render(FaceWithEyes(1600, 1200, {600.12, 540.55}, {1080.64, 530.08}, radius), {1.2, 2.0, 11, 90}),
    };
    EyePair alone[2];
    for (int i = 0; i < 2; ++i)
        alone[i] = FindEyePair(faces[i].Rows(), 0);
    ASSERT_EQ(alone[0].refusal, EyePairRefusal::None);
    ASSERT_EQ(alone[1].refusal, EyePairRefusal::None);
    EyePair together[2][3];
    std::vector<std::thread> searches;
    for (int i = 0; i < 2; ++i)
        searches.emplace_back([&, i] {
            for (EyePair& pair : together[i])
                pair = FindEyePair(faces[i].Rows(), 0);
        });
    for (std::thread& search : searches)
        search.join();
    for (int i = 0; i < 2; ++i)
        for (const EyePair& pair : together[i]) {
            EXPECT_EQ(pair.refusal, alone[i].refusal) << "face " << i;
            for (int eye = 0; eye < 2; ++eye)
                EXPECT_TRUE(SameFinding(pair.eyes[eye], alone[i].eyes[eye])) << "face " << i << " eye " << eye;
        }
}

} // namespace
