#include "eyes/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// A worker, and a caller whose pieces still run on workers, look out for what they wait for this long
// before they sleep: putting a thread to sleep and waking it costs about 0.2 ms under Wine, as much as
// a piece of the work, and a search hands out its pieces in quick succession. Not longer: with every
// worker looking out for a millisecond, the window under Wine took five times as long to answer a
// message during a search (1.0 ms against 0.2), for a search a twentieth quicker.
constexpr std::chrono::microseconds SpinTime{300};

// Spins, giving the core to any thread ready to run, until ready() or SpinTime has passed; ready().
template <typename Ready> bool SpinUntil(Ready ready) {
    const std::chrono::steady_clock::time_point until = std::chrono::steady_clock::now() + SpinTime;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A lock held only for a few instructions: under Wine a thread that waits for a held mutex sleeps, and
// waking it costs more than the pieces it hands out.
class SpinLock {
public:
    void lock() {
        while (held.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { held.clear(std::memory_order_release); }

private:
    std::atomic_flag held = ATOMIC_FLAG_INIT;
};

// Threads kept for the whole process: starting one costs about a millisecond under Wine, as much as a
// piece of the work, and a search hands out dozens of pieces. A caller works on its own pieces too and
// takes any of them that no worker has begun, so that a piece that hands out pieces of its own (on a
// worker or not) never waits for a worker that is not free.
//
// The queue and the batches' counts are kept under the spin lock. Sleeping and waking take the mutex:
// a thread going to sleep says so before it looks a last time for what it waits for, and a thread that
// makes that true looks afterwards whether anyone sleeps, so one of the two always sees the other.
class WorkerPool {
public:
    static WorkerPool& Shared() {
        static WorkerPool pool;
        return pool;
    }

    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    ~WorkerPool() {
        {
            const std::lock_guard<std::mutex> lock(sleep);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    void Run(const std::vector<std::function<void()>>& tasks) {
        if (tasks.size() < 2 || workers.empty()) {
            for (const std::function<void()>& task : tasks)
                task();
            return;
        }
        Batch batch;
        batch.tasks = &tasks;
        {
            const std::lock_guard<SpinLock> lock(queue);
            waiting.push_back(&batch);
            queued.store(waiting.size());
        }
        if (sleepers.load() > 0) {
            const std::lock_guard<std::mutex> lock(sleep);
            wake.notify_all();
        }
        for (;;) {
            std::size_t index = 0;
            {
                const std::lock_guard<SpinLock> lock(queue);
                if (batch.next == tasks.size())
                    break;
                index = Claim(batch);
            }
            tasks[index]();
            const std::lock_guard<SpinLock> lock(queue);
            batch.finished.fetch_add(1);
        }
        const auto allEnded = [&] { return batch.finished.load() == tasks.size(); };
        if (!SpinUntil(allEnded)) {
            std::unique_lock<std::mutex> lock(sleep);
            batch.callerAsleep.store(true);
            batch.done.wait(lock, allEnded);
        }
        // The last worker tells under the spin lock, and the batch must outlive that.
        const std::lock_guard<SpinLock> lock(queue);
    }

private:
    struct Batch {
        const std::vector<std::function<void()>>* tasks = nullptr;
        // The next piece nobody has begun, and how many have ended: changed under the spin lock.
        std::size_t next = 0;
        std::atomic<std::size_t> finished{0};
        // The caller sleeps on done until all have ended.
        std::atomic<bool> callerAsleep{false};
        std::condition_variable done;
    };

    WorkerPool() {
        for (int i = 1; i < WorkThreads(); ++i)
            workers.emplace_back([this] { Work(); });
    }

    // Under the spin lock: the batch's next piece, the batch leaving the queue with its last.
    std::size_t Claim(Batch& batch) {
        const std::size_t index = batch.next++;
        if (batch.next == batch.tasks->size()) {
            waiting.erase(std::find(waiting.begin(), waiting.end(), &batch));
            queued.store(waiting.size());
        }
        return index;
    }

    void Work() {
        for (;;) {
            if (!SpinUntil([&] { return queued.load() > 0; })) {
                std::unique_lock<std::mutex> lock(sleep);
                sleepers.fetch_add(1);
                wake.wait(lock, [&] { return stopping || queued.load() > 0; });
                sleepers.fetch_sub(1);
                if (stopping)
                    return;
            }
            Batch* batch = nullptr;
            std::size_t index = 0;
            {
                const std::lock_guard<SpinLock> lock(queue);
                if (waiting.empty())
                    continue;
                batch = waiting.front();
                index = Claim(*batch);
            }
            (*batch->tasks)[index]();
            const std::lock_guard<SpinLock> lock(queue);
            if (batch->finished.fetch_add(1) + 1 == batch->tasks->size() && batch->callerAsleep.load()) {
                const std::lock_guard<std::mutex> asleep(sleep);
                batch->done.notify_all();
            }
        }
    }

    SpinLock queue;
    std::deque<Batch*> waiting;
    // The length of waiting, looked at without the lock by a worker looking out for work.
    std::atomic<std::size_t> queued{0};
    std::mutex sleep;
    std::condition_variable wake;
    std::atomic<int> sleepers{0};
    bool stopping = false;
    std::vector<std::thread> workers;
};

} // namespace

int WorkThreads() {
    constexpr int MaxThreads = 8;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, MaxThreads);
}

void RunTogether(const std::vector<std::function<void()>>& tasks) { WorkerPool::Shared().Run(tasks); }

void StartWorkThreads() { WorkerPool::Shared(); }
