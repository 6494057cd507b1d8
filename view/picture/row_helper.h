#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A second thread kept ready to help the caller fill the rows of one target, since starting a thread
// for each target costs more than the help is worth. The rows are handed out in bands from one counter
// to whichever thread asks first, so the caller never waits for a helper that has not woken yet (or
// whose core is busy), only for the band it has begun; each row is filled by exactly one thread.
class RowHelper {
public:
    // Fills a band of rows, firstRow to firstRow + rowCount - 1.
    using FillRows = std::function<void(int firstRow, int rowCount)>;

    RowHelper();
    ~RowHelper();
    RowHelper(const RowHelper&) = delete;
    RowHelper& operator=(const RowHelper&) = delete;

    // Fills rows 0 to rowCount - 1 in bands of bandRows, on this thread and the helper's; returns when
    // every row is filled.
    void Fill(int rowCount, int bandRows, const FillRows& fill);

    // Runs work on the helper thread while the caller goes on; work stays alive until Finish, which
    // waits for it to return (or drops it when the helper has not taken it yet). No Fill meanwhile.
    void Start(const std::function<void()>& work);
    void Finish();

private:
    void Work();
    // Fills bands until none is left.
    void FillBands(const FillRows& fill);

    std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable helperDone;
    // The target on offer, until the helper takes it or the caller, done without it, takes it back.
    const FillRows* offered = nullptr;
    const std::function<void()>* started = nullptr;
    bool helperFilling = false;
    bool stopping = false;
    // Set before a target is offered and read only while it is filled.
    int rowTotal = 0;
    int band = 1;
    std::atomic<int> nextRow{0};
    // Started last and joined first: everything above outlives the thread.
    std::thread worker;
};
