#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "decode/picture_cache.h"
#include "decode/picture_request.h"

// The window thread's source of decoded pictures: the current picture comes from the cache when it
// was read ahead, from the worker when the worker is decoding exactly that one, or is decoded on
// the spot; meanwhile one worker thread decodes the neighbours the user is likely to visit next.
// The worker sees only requests and the decode function, never a window; its answers go into the
// cache only while their request is still wanted, so a late answer for a picture left behind (a
// jump, a deleted file, another folder) is dropped.
class PictureReader {
public:
    explicit PictureReader(DecodeFunction decode);
    // Asks the worker to stop and waits for the decode it is in, so nothing it uses goes first.
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The current picture, decoded if need be; null when it cannot be decoded. Read-ahead asked for
    // earlier is dropped: the window thread's own picture comes first.
    std::shared_ptr<const DecodedPicture> Take(const PictureRequest& request);
    // The current picture only if it is decoded already; never decodes, never waits, and drops the
    // read-ahead asked for earlier, so that a run of quick steps queues no decodes.
    std::shared_ptr<const DecodedPicture> Ready(const PictureRequest& request);
    // The pictures to decode next, most wanted first. Only these and the current picture stay
    // cached.
    void ReadAhead(const std::vector<PictureRequest>& neighbours);

    // What the reader did so far, for tests and benchmarks.
    struct Counts {
        int decodedHere = 0;
        int waitedForWorker = 0;
        int decodedByWorker = 0;
        int droppedLate = 0;
    };
    Counts GetCounts() const;

private:
    void Work();
    bool IsKept(const PictureRequest& request) const;

    const DecodeFunction decode;
    mutable std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable workerDone;
    PictureCache cache;
    std::vector<PictureRequest> kept;
    std::vector<PictureRequest> wanted;
    std::optional<PictureRequest> inFlight;
    // The request the worker answered last, for a Take waiting on exactly that one.
    std::optional<PictureRequest> finished;
    Counts counts;
    bool stopping = false;
    // Started last and joined first: everything above outlives the thread.
    std::thread worker;
};
