#pragma once

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

// Work spread over the cores within one call: every piece writes only its own results, and the caller
// combines them in a fixed order after all have ended, so that the answer never depends on the number
// of cores or on which piece ended first.

// The threads a call may use at most: a few more than a workstation's cores keep it no faster, and the
// window and the decoder go on beside it.
inline int WorkThreads() {
    constexpr int MaxThreads = 8;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, MaxThreads);
}

// Runs every task, each but the first on a thread of its own, the first on the calling thread; returns
// when all have ended.
inline void RunTogether(const std::vector<std::function<void()>>& tasks) {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < tasks.size(); ++i)
        threads.emplace_back(tasks[i]);
    if (!tasks.empty())
        tasks.front()();
    for (std::thread& thread : threads)
        thread.join();
}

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
