#include "eyes/parallel_work.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Threads kept for the whole process: starting one costs about a millisecond under Wine, as much as a
// piece of the work, and a search hands out dozens of pieces. A caller works on its own pieces too and
// takes any of them that no worker has begun, so that a piece that hands out pieces of its own (on a
// worker or not) never waits for a worker that is not free.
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
            const std::lock_guard<std::mutex> lock(mutex);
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
        std::unique_lock<std::mutex> lock(mutex);
        waiting.push_back(&batch);
        wake.notify_all();
        while (batch.next < tasks.size()) {
            const std::size_t index = Claim(batch);
            lock.unlock();
            tasks[index]();
            lock.lock();
            ++batch.finished;
        }
        batch.done.wait(lock, [&] { return batch.finished == tasks.size(); });
    }

private:
    struct Batch {
        const std::vector<std::function<void()>>* tasks = nullptr;
        // The next piece nobody has begun, and how many have ended.
        std::size_t next = 0;
        std::size_t finished = 0;
        std::condition_variable done;
    };

    WorkerPool() {
        for (int i = 1; i < WorkThreads(); ++i)
            workers.emplace_back([this] { Work(); });
    }

    // Under the lock: the batch's next piece, the batch leaving the queue with its last.
    std::size_t Claim(Batch& batch) {
        const std::size_t index = batch.next++;
        if (batch.next == batch.tasks->size())
            waiting.erase(std::find(waiting.begin(), waiting.end(), &batch));
        return index;
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            Batch& batch = *waiting.front();
            const std::size_t index = Claim(batch);
            lock.unlock();
            (*batch.tasks)[index]();
            lock.lock();
            // Told under the lock: the caller lets the batch go only once it has seen the count.
            if (++batch.finished == batch.tasks->size())
                batch.done.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Batch*> waiting;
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
