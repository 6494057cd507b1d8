/*
 * Hands searches from the asking thread to one worker thread through a single waiting slot, and
 * hands the results back through a queue, all guarded by one mutex. If look 1 is running while 2
 * and 3 are asked for, 3 overwrites 2 in the slot and the answers come out as 1, then 3.
 */
#include "view/marking/eye_pair_look.h"

#include <utility>

EyePairLooker::EyePairLooker(FindFunction findFunction, std::function<void()> prepareFunction)
    : find(std::move(findFunction)), prepare(std::move(prepareFunction)), worker([this] { Work(); }) {}

EyePairLooker::~EyePairLooker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        waiting.reset();
    }
    // The mutex is released by now: Work needs it to wake and see stopping, so joining while
    // holding it would never return.
    workToDo.notify_all();
    worker.join();
}

void EyePairLooker::Prepare() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        prepareAsked = true;
    }
    workToDo.notify_one();
}

std::uint64_t EyePairLooker::Look(EyePairLookRequest request) {
    std::uint64_t look = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        look = ++lastLook;
        waiting = std::move(request);
        waitingLook = look;
    }
    workToDo.notify_one();
    return look;
}

std::optional<EyePairLookAnswer> EyePairLooker::TakeAnswer() {
    std::lock_guard<std::mutex> lock(mutex);
    if (answers.empty())
        return std::nullopt;
    EyePairLookAnswer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::uint64_t EyePairLooker::LastAnswered() const {
    std::lock_guard<std::mutex> lock(mutex);
    return lastAnswered;
}

void EyePairLooker::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        // The conditions are tested under the mutex, so a request made before the thread starts
        // waiting is not missed.
        workToDo.wait(lock, [&] { return stopping || waiting || (prepareAsked && !prepared); });
        if (stopping)
            return;
        if (!prepared) {
            // Set before the mutex is released, so a Prepare call during the preparation does not
            // cause a second run.
            prepared = true;
            if (prepare) {
                lock.unlock();
                prepare();
                lock.lock();
            }
            // A close or a newer look may have come meanwhile.
            continue;
        }
        // With stopping and the preparation ruled out, the wait can only have ended because
        // waiting holds a request.
        EyePairLookRequest request = std::move(*waiting);
        waiting.reset();
        const std::uint64_t look = waitingLook;
        // The search runs unlocked, so Look and TakeAnswer do not block for its duration.
        lock.unlock();
        EyePairLookAnswer answer;
        answer.look = look;
        answer.pair = find(request.pixels, request.quarterTurns);
        answer.pixels = request.pixels;
        answer.pixelsOwner = std::move(request.pixelsOwner);
        lock.lock();
        answers.push_back(std::move(answer));
        // Called with the mutex held, so a callback that calls this object's methods would
        // deadlock.
        if (request.answered)
            request.answered();
        lastAnswered = look;
    }
}
