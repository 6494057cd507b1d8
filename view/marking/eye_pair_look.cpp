#include "view/marking/eye_pair_look.h"

#include <utility>

EyePairLooker::EyePairLooker(FindFunction findFunction, std::function<void()> prepare)
    : find(std::move(findFunction)), worker([this, prepare = std::move(prepare)] {
          if (prepare)
              prepare();
          Work();
      }) {}

EyePairLooker::~EyePairLooker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        waiting.reset();
    }
    workToDo.notify_all();
    worker.join();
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
        workToDo.wait(lock, [&] { return stopping || waiting; });
        if (stopping)
            return;
        EyePairLookRequest request = std::move(*waiting);
        waiting.reset();
        const std::uint64_t look = waitingLook;
        lock.unlock();
        EyePairLookAnswer answer;
        answer.look = look;
        answer.pair = find(request.pixels, request.quarterTurns);
        answer.pixels = request.pixels;
        answer.pixelsOwner = std::move(request.pixelsOwner);
        lock.lock();
        answers.push_back(std::move(answer));
        if (request.answered)
            request.answered();
        lastAnswered = look;
    }
}
