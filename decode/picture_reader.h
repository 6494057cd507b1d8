#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "decode/picture_cache.h"
#include "decode/picture_request.h"
#include "decode/warm_buffers.h"

// The window thread's source of decoded pictures: the current picture comes from the cache when it
// was read ahead, from the worker when the worker is decoding exactly that one, or is decoded on
// the spot with both threads of the decode on it; meanwhile one worker thread decodes the neighbours
// the user is likely to visit next. A current picture that is not read ahead has the worker give up
// the neighbour it is decoding, so that nothing competes with the picture the user waits for; the
// read-ahead asked for afterwards starts afresh.
// The worker sees only requests and the decode function, never a window; its answers go into the
// cache only while their request is still wanted, so a late answer for a picture left behind (a
// jump, a deleted file, another folder) is dropped.
//
// The current picture's full size, for zooming in on it, is decoded by the worker before anything it
// reads ahead when asked for; it is kept only until it is taken or another picture becomes current,
// so that the full size is held once, by whoever took it.
//
// Every decode takes its pixels from the reader's warm buffers, which pictures let go give theirs
// back to. A picture decoded on the spot first drops the cached pictures that no longer help (all
// but the one handed out last, which the window may still show and which may be a neighbour of
// the new one), so that it is decoded into the memory of a picture left behind. The spares are let
// go once the worker has nothing more to decode: after a walk the reader holds what it would
// without them.
//
// A decode on the spot has the worker for its second thread: the worker gives up what it reads
// ahead for it anyway, and a thread started for every such decode would cost its start and, under
// Wine, a megabyte held until another thread ends. The worker runs the work lent to it before
// anything else, once the decode it is in ends.
class PictureReader {
public:
    PictureReader(DecodeFunction decode, FullDecodeFunction decodeInFull);
    // Asks the worker to stop and waits for the decode it is in, so nothing it uses goes first.
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The current picture, decoded if need be; null when it cannot be decoded. Read-ahead asked for
    // earlier is dropped and the worker's decode of another picture abandoned: the window thread's own
    // picture comes first.
    // A picture decoded here tells the listener rows of its rows as they come, when it is not null.
    std::shared_ptr<const DecodedPicture> Take(const PictureRequest& request, JpegRowListener* rows = nullptr);
    // The current picture only if it is decoded already; never decodes, never waits, and drops the
    // read-ahead asked for earlier, the worker's decode of another picture too, so that a run of quick
    // steps queues no decodes and the picture they stop on finds the worker free.
    std::shared_ptr<const DecodedPicture> Ready(const PictureRequest& request);
    // The pictures to decode next, most wanted first. Only these and the current picture stay
    // cached.
    void ReadAhead(const std::vector<PictureRequest>& neighbours);

    // Has the worker decode the current picture's file at its full size next. decoded, when given, is
    // called once the full size can be taken without a wait: at once when it already can, else on the
    // worker when its decode ends. It must only hand the news on (a posted message). It is not called
    // for a full size dropped or taken before its decode ended, and a later ask replaces it.
    void ReadInFull(const PictureRequest& request, std::function<void()> decoded = nullptr);
    // The full size of request's file, handed over: what the worker decoded, waited for while it
    // decodes it, or decoded here when the worker has not started on it. Null when it cannot be decoded.
    std::shared_ptr<const DecodedBgrPicture> TakeInFull(const PictureRequest& request);
    // No picture is current any more: a full size asked for or decoded is dropped.
    void DropInFull();

    // idle is called once, on the worker, the next time a read-ahead leaves it nothing more to decode
    // (the neighbours asked for decoded, or none to decode), so that work nobody waits for can begin
    // without taking a core from a picture. It must only hand the news on (a posted message); a later
    // call replaces it.
    void WhenIdle(std::function<void()> idle);

    // What the reader did so far, for tests and benchmarks.
    struct Counts {
        int decodedHere = 0;
        int waitedForWorker = 0;
        int decodedByWorker = 0;
        int droppedLate = 0;
        int abandoned = 0;
        int decodedInFullHere = 0;
        int decodedInFullByWorker = 0;
        int waitedForFullSize = 0;
        // Times the spare buffers were let go with nothing more to decode, and the spares held now.
        int sparesLetGo = 0;
        int spareBuffers = 0;
    };
    Counts GetCounts() const;

private:
    // The worker, lent to the decode on the spot.
    class LentWorker : public JpegLentThread {
    public:
        explicit LentWorker(PictureReader& lender) : reader(lender) {}
        void Lend(std::function<void()> work) override;
        void TakeBack() override;

    private:
        PictureReader& reader;
    };

    void Work();
    // Decodes the full size asked for; the lock is held on entry and on return, not meanwhile.
    void WorkInFull(std::unique_lock<std::mutex>& lock);
    bool IsKept(const PictureRequest& request) const;
    // Has the worker give up its decode unless it decodes request; the lock is held.
    void AbandonAllBut(const PictureRequest& request);

    // The current picture's full size: asked for, being decoded by the worker, or decoded and not yet
    // taken.
    struct FullSize {
        enum State { Asked, InWorker, Decoded };
        PictureRequest request;
        State state = Asked;
        std::shared_ptr<const DecodedBgrPicture> picture;
        // Who is to hear that it was decoded; empty when no one.
        std::function<void()> decoded;
    };
    // Drops the full size unless it belongs to request's file.
    void KeepFullSizeOnlyFor(const PictureRequest& request);

    const DecodeFunction decode;
    const FullDecodeFunction decodeInFull;
    // Held by every picture decoded into them as well, so that a picture that outlives the reader
    // still has somewhere to give its pixels.
    const std::shared_ptr<WarmBuffers> buffers = std::make_shared<WarmBuffers>();
    mutable std::mutex mutex;
    std::condition_variable workToDo;
    std::condition_variable workerDone;
    PictureCache cache;
    std::vector<PictureRequest> kept;
    std::vector<PictureRequest> wanted;
    std::optional<PictureRequest> inFlight;
    // Set while the worker's decode of inFlight is to be given up; read by that decode every few rows.
    std::atomic<bool> abandonInFlight{false};
    // The request the worker answered last, for a Take waiting on exactly that one.
    std::optional<PictureRequest> finished;
    std::optional<FullSize> fullSize;
    // The picture Take or Ready handed out last.
    std::optional<PictureRequest> handedOut;
    // A decode on the window thread is running: the spares are its to take.
    bool decodingHere = false;
    LentWorker lentWorker{*this};
    // The work lent to the worker while it has not begun, and whether the worker is running it.
    std::function<void()> lentWork;
    bool runningLentWork = false;
    // The worker is to let the spares go: nothing more is to be decoded.
    bool sparesToLetGo = false;
    // Who is to hear that the worker has nothing more to decode; empty when no one.
    std::function<void()> idle;
    Counts counts;
    bool stopping = false;
    // Started last and joined first: everything above outlives the thread.
    std::thread worker;
};
