#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The indexes of the first count steps, in order: what a run that did count steps began and ended.
inline std::vector<int> FirstSteps(int count) {
    std::vector<int> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(i);
    return steps;
}

// Steps that the test lets through one by one: each step records that it began, waits at its gate
// until the test opens it, and records that it ended. What runs when is thus up to the test, not to
// the machine; the waits are bounded only so that a broken run fails instead of hanging.
class GatedSteps {
public:
    std::function<void(int)> Step() {
        return [this](int index) { Run(index); };
    }

    // Lets steps 0 ... index through (those that wait and those still to come).
    void OpenUpTo(int index) {
        std::lock_guard<std::mutex> lock(mutex);
        opened = index + 1;
        changed.notify_all();
    }
    // Waits until step index is waiting at its gate or past it; false when it never began.
    bool WaitBegun(int index) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, Hang, [&] { return static_cast<int>(begun.size()) > index; });
    }

    std::vector<int> Begun() const {
        std::lock_guard<std::mutex> lock(mutex);
        return begun;
    }
    std::vector<int> Ended() const {
        std::lock_guard<std::mutex> lock(mutex);
        return ended;
    }
    // A step waited at its gate for so long that the test must have lost it.
    bool GaveUp() const {
        std::lock_guard<std::mutex> lock(mutex);
        return gaveUp;
    }

    static constexpr std::chrono::seconds Hang{20};

private:
    void Run(int index) {
        std::unique_lock<std::mutex> lock(mutex);
        begun.push_back(index);
        changed.notify_all();
        if (!changed.wait_for(lock, Hang, [&] { return opened > index; }))
            gaveUp = true;
        ended.push_back(index);
        changed.notify_all();
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    int opened = 0;
    std::vector<int> begun;
    std::vector<int> ended;
    bool gaveUp = false;
};
