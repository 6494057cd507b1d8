#include "decode/picture_reader.h"

#include <algorithm>

PictureReader::PictureReader(DecodeFunction decodeFunction)
    : decode(std::move(decodeFunction)), worker([this] { Work(); }) {}

PictureReader::~PictureReader() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    workToDo.notify_all();
    worker.join();
}

std::shared_ptr<const DecodedPicture> PictureReader::Take(const PictureRequest& request) {
    std::unique_lock<std::mutex> lock(mutex);
    wanted.clear();
    kept = {request};
    if (auto picture = cache.Find(request))
        return picture;
    if (inFlight && *inFlight == request) {
        // A second decode of the same file would only compete with the first for the processor.
        ++counts.waitedForWorker;
        workerDone.wait(lock, [&] { return !inFlight || *inFlight != request; });
        // The worker kept what it decoded, since the request is current; null means it failed.
        if (finished && *finished == request)
            return cache.Find(request);
    }
    ++counts.decodedHere;
    lock.unlock();
    auto picture = decode(request);
    lock.lock();
    if (picture)
        cache.Put(request, picture);
    return picture;
}

std::shared_ptr<const DecodedPicture> PictureReader::Ready(const PictureRequest& request) {
    std::lock_guard<std::mutex> lock(mutex);
    wanted.clear();
    kept = {request};
    return cache.Find(request);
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
    }
    workToDo.notify_one();
}

PictureReader::Counts PictureReader::GetCounts() const {
    std::lock_guard<std::mutex> lock(mutex);
    return counts;
}

bool PictureReader::IsKept(const PictureRequest& request) const {
    return std::find(kept.begin(), kept.end(), request) != kept.end();
}

void PictureReader::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        workToDo.wait(lock, [&] { return stopping || !wanted.empty(); });
        if (stopping)
            return;
        const PictureRequest request = wanted.front();
        wanted.erase(wanted.begin());
        inFlight = request;
        lock.unlock();
        auto picture = decode(request);
        lock.lock();
        inFlight.reset();
        ++counts.decodedByWorker;
        if (picture && IsKept(request))
            cache.Put(request, picture);
        else if (picture)
            ++counts.droppedLate;
        finished = request;
        workerDone.notify_all();
    }
}
