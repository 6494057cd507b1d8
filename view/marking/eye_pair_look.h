#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "eyes/eye_pair.h"
#include "view/picture/picture_pixels.h"

// The look for both eyes that the marking starts, on a thread of its own: it takes hundreds of
// milliseconds on a camera's picture, during which the window must go on answering.

// What one look searches: the pixels, with what keeps them (a picture let go meanwhile by the window
// stays whole until the look is done), and the turn the picture is shown at.
struct EyePairLookRequest {
    PicturePixels pixels;
    std::shared_ptr<const void> pixelsOwner;
    int quarterTurns = 0;
    // Called on the looker's thread once the answer waits to be taken; it must only hand the news on
    // (a posted message).
    std::function<void()> answered;
};

// The answer to the look numbered look, with the pixels it was found in.
struct EyePairLookAnswer {
    std::uint64_t look = 0;
    EyePair pair;
    PicturePixels pixels;
    std::shared_ptr<const void> pixelsOwner;
};

// Runs the looks asked for one after another. Each look gets a number never given before, and its
// answer carries it: whoever asked knows by it whether the answer is still wanted. A look asked for
// while another runs waits for it (the search cannot be stopped part way), and replaces a look that
// waits already, which nobody wants any more.
class EyePairLooker {
public:
    using FindFunction = std::function<EyePair(const PicturePixels& pixels, int quarterTurns)>;

    // prepare, when given, makes ready what the first search would otherwise make ready itself (the
    // detector's model). The looker's thread runs it once: when Prepare asks for it, or before the
    // first look, whichever comes first. Nothing runs at the start, so that the picture the user
    // waits for then has every core.
    explicit EyePairLooker(FindFunction find, std::function<void()> prepare = nullptr);
    // Waits for the look in hand: the search reads what the program's statics hold (the detector's
    // model), which must not go while it runs. Looks not begun are dropped.
    ~EyePairLooker();
    EyePairLooker(const EyePairLooker&) = delete;
    EyePairLooker& operator=(const EyePairLooker&) = delete;

    // Has the looker's thread run the preparation now, unless it ran or runs already; a look asked
    // meanwhile waits for it.
    void Prepare();
    // Asks for a look; returns its number (never 0).
    std::uint64_t Look(EyePairLookRequest request);
    // The oldest answer not yet taken; none when none waits.
    std::optional<EyePairLookAnswer> TakeAnswer();
    // The number of the look answered last, its news handed on; 0 before any. For tests, which wait
    // for an answer that nothing shows.
    std::uint64_t LastAnswered() const;

private:
    void Work();

    const FindFunction find;
    const std::function<void()> prepare;
    mutable std::mutex mutex;
    std::condition_variable workToDo;
    std::optional<EyePairLookRequest> waiting;
    std::uint64_t waitingLook = 0;
    std::uint64_t lastLook = 0;
    std::uint64_t lastAnswered = 0;
    std::deque<EyePairLookAnswer> answers;
    bool prepareAsked = false;
    bool prepared = false;
    bool stopping = false;
    // Started last and joined first: everything above outlives the thread.
    std::thread worker;
};
