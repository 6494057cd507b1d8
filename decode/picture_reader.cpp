#include "decode/picture_reader.h"

#include <algorithm>
#include <utility>

PictureReader::PictureReader(DecodeFunction decodeFunction, FullDecodeFunction fullDecodeFunction)
    : decode(std::move(decodeFunction)), decodeInFull(std::move(fullDecodeFunction)), worker([this] { Work(); }) {}

PictureReader::~PictureReader() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    workToDo.notify_all();
    worker.join();
    // The pictures still held give their pixels back after the reader is gone: nothing would take them.
    buffers->Close();
}

std::shared_ptr<const DecodedPicture> PictureReader::Take(const PictureRequest& request, JpegRowListener* rows) {
    std::unique_lock<std::mutex> lock(mutex);
    wanted.clear();
    kept = {request};
    KeepFullSizeOnlyFor(request);
    if (auto picture = cache.Find(request)) {
        handedOut = request;
        return picture;
    }
    if (inFlight && *inFlight == request) {
        // A second decode of the same file would only compete with the first for the processor.
        ++counts.waitedForWorker;
        workerDone.wait(lock, [&] { return !inFlight || *inFlight != request; });
        // The worker kept what it decoded, since the request is current; null means it failed.
        if (finished && *finished == request) {
            auto picture = cache.Find(request);
            if (picture)
                handedOut = request;
            return picture;
        }
    }
    AbandonAllBut(request);
    std::vector<PictureRequest> stillHelping = kept;
    if (handedOut)
        stillHelping.push_back(*handedOut);
    cache.KeepOnly(stillHelping);
    ++counts.decodedHere;
    decodingHere = true;
    lock.unlock();
    // The picture the user waits for: every thread of the decode on it, nothing to give it up.
    JpegDecodeRun wantedNow;
    wantedNow.threads = 2;
    wantedNow.buffers = buffers.get();
    wantedNow.rows = rows;
    wantedNow.lent = &lentWorker;
    auto picture = decode(request, wantedNow);
    lock.lock();
    decodingHere = false;
    if (picture) {
        cache.Put(request, picture);
        handedOut = request;
    }
    return picture;
}

std::shared_ptr<const DecodedPicture> PictureReader::Ready(const PictureRequest& request) {
    std::lock_guard<std::mutex> lock(mutex);
    wanted.clear();
    kept = {request};
    KeepFullSizeOnlyFor(request);
    auto picture = cache.Find(request);
    if (picture)
        handedOut = request;
    else
        AbandonAllBut(request);
    return picture;
}

void PictureReader::AbandonAllBut(const PictureRequest& request) {
    if (inFlight && *inFlight != request)
        abandonInFlight = true;
}

void PictureReader::KeepFullSizeOnlyFor(const PictureRequest& request) {
    if (fullSize && !fullSize->request.SameFile(request))
        fullSize.reset();
}

void PictureReader::ReadInFull(const PictureRequest& request, std::function<void()> decoded) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (fullSize && fullSize->request.SameFile(request)) {
            if (fullSize->state != FullSize::Decoded)
                fullSize->decoded = std::move(decoded);
            else if (decoded)
                decoded();
            return;
        }
        fullSize = FullSize{request, FullSize::Asked, nullptr, std::move(decoded)};
    }
    workToDo.notify_one();
}

std::shared_ptr<const DecodedBgrPicture> PictureReader::TakeInFull(const PictureRequest& request) {
    std::unique_lock<std::mutex> lock(mutex);
    KeepFullSizeOnlyFor(request);
    if (fullSize && fullSize->state == FullSize::InWorker) {
        ++counts.waitedForFullSize;
        workerDone.wait(lock, [&] { return !fullSize || fullSize->state != FullSize::InWorker; });
    }
    if (fullSize && fullSize->state == FullSize::Decoded) {
        auto picture = std::move(fullSize->picture);
        fullSize.reset();
        return picture;
    }
    // Not begun: the worker may be in a neighbour's decode, and the caller waits for this one.
    fullSize.reset();
    ++counts.decodedInFullHere;
    lock.unlock();
    return decodeInFull(request);
}

void PictureReader::DropInFull() {
    std::lock_guard<std::mutex> lock(mutex);
    fullSize.reset();
}

void PictureReader::WhenIdle(std::function<void()> idleNews) {
    std::lock_guard<std::mutex> lock(mutex);
    idle = std::move(idleNews);
}

void PictureReader::ReadAhead(const std::vector<PictureRequest>& neighbours) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The current picture is the one Take or Ready was given last.
        kept.resize(std::min<size_t>(kept.size(), 1));
        wanted.clear();
        for (const PictureRequest& neighbour : neighbours) {
            if (std::find(kept.begin(), kept.end(), neighbour) != kept.end())
                continue;
            kept.push_back(neighbour);
            if (!cache.Find(neighbour))
                wanted.push_back(neighbour);
        }
        cache.KeepOnly(kept);
        sparesToLetGo = wanted.empty();
    }
    workToDo.notify_one();
}

PictureReader::Counts PictureReader::GetCounts() const {
    std::lock_guard<std::mutex> lock(mutex);
    Counts now = counts;
    now.spareBuffers = static_cast<int>(buffers->SparePixelBuffers());
    return now;
}

bool PictureReader::IsKept(const PictureRequest& request) const {
    return std::find(kept.begin(), kept.end(), request) != kept.end();
}

void PictureReader::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        workToDo.wait(lock, [&] {
            return stopping || lentWork || !wanted.empty() || (fullSize && fullSize->state == FullSize::Asked) ||
                   sparesToLetGo;
        });
        if (stopping)
            return;
        if (lentWork) {
            std::function<void()> work = std::move(lentWork);
            lentWork = nullptr;
            runningLentWork = true;
            lock.unlock();
            work();
            lock.lock();
            runningLentWork = false;
            workerDone.notify_all();
            continue;
        }
        if (fullSize && fullSize->state == FullSize::Asked) {
            WorkInFull(lock);
            continue;
        }
        if (wanted.empty()) {
            sparesToLetGo = false;
            if (decodingHere)
                continue;
            // Under the lock, so that no decode on the spot begins while they go.
            ++counts.sparesLetGo;
            buffers->LetGoSpares();
            if (idle)
                std::exchange(idle, nullptr)();
            continue;
        }
        const PictureRequest request = wanted.front();
        wanted.erase(wanted.begin());
        inFlight = request;
        abandonInFlight = false;
        lock.unlock();
        JpegDecodeRun readAhead;
        readAhead.abandoned = [this] { return abandonInFlight.load(std::memory_order_relaxed); };
        readAhead.buffers = buffers.get();
        auto picture = decode(request, readAhead);
        lock.lock();
        inFlight.reset();
        ++counts.decodedByWorker;
        if (!picture && abandonInFlight)
            ++counts.abandoned;
        if (picture && IsKept(request))
            cache.Put(request, picture);
        else if (picture)
            ++counts.droppedLate;
        finished = request;
        sparesToLetGo = wanted.empty();
        workerDone.notify_all();
    }
}

void PictureReader::WorkInFull(std::unique_lock<std::mutex>& lock) {
    fullSize->state = FullSize::InWorker;
    const PictureRequest request = fullSize->request;
    lock.unlock();
    auto picture = decodeInFull(request);
    lock.lock();
    ++counts.decodedInFullByWorker;
    // Dropped meanwhile (another picture became current), or asked for afresh after a drop.
    if (fullSize && fullSize->state == FullSize::InWorker && fullSize->request.SameFile(request)) {
        fullSize->picture = std::move(picture);
        fullSize->state = FullSize::Decoded;
        if (fullSize->decoded)
            std::exchange(fullSize->decoded, nullptr)();
    } else if (picture) {
        ++counts.droppedLate;
    }
    workerDone.notify_all();
}

void PictureReader::LentWorker::Lend(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(reader.mutex);
        reader.lentWork = std::move(work);
    }
    reader.workToDo.notify_one();
}

void PictureReader::LentWorker::TakeBack() {
    std::unique_lock<std::mutex> lock(reader.mutex);
    reader.lentWork = nullptr;
    reader.workerDone.wait(lock, [&] { return !reader.runningLentWork; });
}
