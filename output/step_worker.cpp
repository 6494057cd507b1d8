/*
 * Runs the steps on one thread, publishing progress in atomics before each report.
 */
#include "output/step_worker.h"

StepWorker::StepWorker(int stepCount, std::function<void(int)> stepFunction, std::function<void()> reportedFunction)
    : count(stepCount), step(std::move(stepFunction)), reported(std::move(reportedFunction)),
      worker([this] { Work(); }) {}

StepWorker::~StepWorker() { Stop(); }

int StepWorker::Stop() {
    RequestStop();
    // Already joined when the destructor follows an explicit Stop.
    if (worker.joinable())
        worker.join();
    return done;
}

void StepWorker::Work() {
    for (int i = 0; i < count && !stopRequested; ++i) {
        step(i);
        done = i + 1;
        reported();
    }
    // Set before the last report, or its reader could miss the end.
    ended = true;
    reported();
}
