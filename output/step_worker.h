#pragma once

#include <atomic>
#include <functional>
#include <thread>

// Runs step(0) ... step(count - 1) in order on a thread of its own, so that the thread that starts it
// stays free to answer its windows. reported is called on the worker's thread after each step and once
// more when the run has ended; it must only hand the news on (a posted message), since the starter
// reads Done and Ended itself. A stop is taken between two steps: the step in hand always completes.
class StepWorker {
public:
    StepWorker(int count, std::function<void(int)> step, std::function<void()> reported);
    // Stops: nothing a step uses may go before the step in hand has ended.
    ~StepWorker();
    StepWorker(const StepWorker&) = delete;
    StepWorker& operator=(const StepWorker&) = delete;

    void RequestStop() { stopRequested = true; }
    // Asks for a stop, waits for the step in hand and returns how many steps ran.
    int Stop();
    // How many steps have completed.
    int Done() const { return done; }
    // No step runs any more: all of them ran, or a stop was taken. Done is final once this is true.
    bool Ended() const { return ended; }

private:
    void Work();

    const int count;
    const std::function<void(int)> step;
    const std::function<void()> reported;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> done{0};
    std::atomic<bool> ended{false};
    // Started last and joined first: everything above outlives the thread.
    std::thread worker;
};
