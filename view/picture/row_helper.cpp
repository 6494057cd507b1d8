/*
 * Shares the filling of rows, or runs one separate piece of work, on a single helper thread that
 * sleeps on workToDo between jobs. A pointer to the caller's function is handed over under the
 * mutex. The helper clears it and sets helperFilling in one locked step, so Fill and Finish either
 * withdraw the job or see that it is running and wait for it.
 */
#include "view/picture/row_helper.h"

#include <algorithm>

RowHelper::RowHelper() : worker([this] { Work(); }) {}

RowHelper::~RowHelper() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    workToDo.notify_all();
    worker.join();
}

void RowHelper::Fill(int rowCount, int bandRows, const FillRows& fill) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        rowTotal = rowCount;
        // A band of 0 would leave nextRow where it is, and FillBands would not end.
        band = std::max(bandRows, 1);
        nextRow = 0;
        offered = &fill;
    }
    workToDo.notify_one();
    FillBands(fill);
    std::unique_lock<std::mutex> lock(mutex);
    // Not taken yet: the helper finds nothing when it wakes.
    offered = nullptr;
    helperDone.wait(lock, [&] { return !helperFilling; });
}

void RowHelper::FillBands(const FillRows& fill) {
    for (;;) {
        // With 10 rows and bands of 4 the claims are 0, 4 and 8, the last one filling 2 rows; a
        // claim of 12 ends the loop.
        const int first = nextRow.fetch_add(band);
        if (first >= rowTotal)
            return;
        fill(first, std::min(band, rowTotal - first));
    }
}

void RowHelper::Start(const std::function<void()>& work) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        started = &work;
    }
    workToDo.notify_one();
}

void RowHelper::Finish() {
    std::unique_lock<std::mutex> lock(mutex);
    started = nullptr;
    helperDone.wait(lock, [&] { return !helperFilling; });
}

void RowHelper::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        workToDo.wait(lock, [&] { return stopping || offered || started; });
        if (stopping)
            return;
        if (started) {
            const std::function<void()>* work = started;
            started = nullptr;
            helperFilling = true;
            // Unlocked while working, so that the caller can reach Finish's wait meanwhile.
            lock.unlock();
            (*work)();
            lock.lock();
            helperFilling = false;
            helperDone.notify_one();
            continue;
        }
        const FillRows* fill = offered;
        offered = nullptr;
        helperFilling = true;
        lock.unlock();
        FillBands(*fill);
        lock.lock();
        helperFilling = false;
        helperDone.notify_one();
    }
}
