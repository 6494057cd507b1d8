#pragma once

#include <algorithm>
#include <functional>
#include <vector>

// Work spread over the cores within one call: every piece writes only its own results, and the caller
// combines them in a fixed order after all have ended, so that the answer never depends on the number
// of cores or on which piece ended first.

// The threads a call may use at most: more than eight make the search no faster, and the window and the
// decoder go on beside it.
int WorkThreads();

// Runs every task, on the calling thread and on threads kept for the purpose, and returns when all have
// ended. Safe to call from any thread at once, and from within a task.
void RunTogether(const std::vector<std::function<void()>>& tasks);

// Starts the threads RunTogether keeps, if they were not started yet in this process.
void StartWorkThreads();

// Runs work(begin, end) on consecutive bands of [0, count), at least minimumBand long each, as many at
// once as WorkThreads allows.
template <typename Work> void InBands(int count, int minimumBand, Work work) {
    const int bands = std::clamp(count / std::max(1, minimumBand), 1, WorkThreads());
    std::vector<std::function<void()>> tasks;
    for (int band = 0; band < bands; ++band) {
        const int begin = static_cast<int>(static_cast<long long>(count) * band / bands);
        const int end = static_cast<int>(static_cast<long long>(count) * (band + 1) / bands);
        tasks.emplace_back([&work, begin, end] { work(begin, end); });
    }
    RunTogether(tasks);
}

// Runs work(i) for every i of [0, count), as many at once as WorkThreads allows, each thread taking
// every so many of them in turn, so that pieces that cost more at one end of the range are shared.
template <typename Work> void ForEachTogether(int count, Work work) {
    const int threads = std::clamp(count, 1, WorkThreads());
    std::vector<std::function<void()>> tasks;
    for (int thread = 0; thread < threads; ++thread)
        tasks.emplace_back([&work, thread, threads, count] {
            for (int i = thread; i < count; i += threads)
                work(i);
        });
    RunTogether(tasks);
}
