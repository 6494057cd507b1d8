#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "output/step_worker.h"
#include "tests/support/gated_steps.h"

namespace {

// Counts the worker's reports and lets the test wait for the end of the run.
class Reports {
public:
    std::function<void()> Report() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++count;
            arrived.notify_all();
        };
    }
    bool WaitEnded(const StepWorker& worker) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, GatedSteps::Hang, [&] { return worker.Ended(); });
    }
    int Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return count;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
};

struct RunCase {
    const char* name;
    int count;
    // The step in hand when the stop is asked for; none lets every step through.
    std::optional<int> stopDuring;
    int ran;
};

const RunCase RunCases[] = {
    {"all_steps", 4, std::nullopt, 4},     {"no_steps", 0, std::nullopt, 0},  {"stop_during_the_first", 4, 0, 1},
    {"stop_during_a_middle_one", 4, 2, 3}, {"stop_during_the_last", 4, 3, 4},
};

TEST(StepWorker, RunsTheStepsInOrderAndAStopEndsItAfterTheStepInHand) {
    for (const RunCase& run : RunCases) {
        SCOPED_TRACE(run.name);
        GatedSteps steps;
        Reports reports;
        StepWorker worker(run.count, steps.Step(), reports.Report());
        if (run.stopDuring) {
            steps.OpenUpTo(*run.stopDuring - 1);
            ASSERT_TRUE(steps.WaitBegun(*run.stopDuring));
            EXPECT_FALSE(worker.Ended());
            EXPECT_EQ(worker.Done(), *run.stopDuring);
            worker.RequestStop();
        }
        steps.OpenUpTo(run.count);
        ASSERT_TRUE(reports.WaitEnded(worker));
        EXPECT_EQ(worker.Done(), run.ran);
        EXPECT_EQ(steps.Begun(), FirstSteps(run.ran));
        EXPECT_EQ(steps.Ended(), FirstSteps(run.ran));
        EXPECT_FALSE(steps.GaveUp());
        // One report after each step and one for the end.
        EXPECT_EQ(reports.Count(), run.ran + 1);
    }
}

TEST(StepWorker, GoingAwayWaitsForTheStepInHand) {
    GatedSteps steps;
    Reports reports;
    {
        StepWorker worker(3, steps.Step(), reports.Report());
        steps.OpenUpTo(0);
        ASSERT_TRUE(steps.WaitBegun(1));
        // Asked before step 1 may end, so that step 2 never begins; the worker goes while step 1
        // may still be finishing.
        worker.RequestStop();
        steps.OpenUpTo(1);
    }
    // Whatever the step in hand still had to do was done before the worker was gone.
    EXPECT_EQ(steps.Ended(), FirstSteps(2));
    EXPECT_EQ(steps.Begun(), FirstSteps(2));
    EXPECT_EQ(reports.Count(), 3);
}

} // namespace
