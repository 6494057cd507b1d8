#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "catalogue/image_catalogue.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "view/browsing/picture_requests.h"
#include "view/marking/eye_pair_look.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/picture_holder.h"
#include "view/picture/picture_view.h"

// A maximized window that shows the catalogue's current picture and marks its pupils the way the main
// window does: the picture reader with its read-ahead and full-size decode, the holder, the view's paint
// and the pupil tracker, whose notice goes along the lower edge of the client area, with the look for
// both eyes on the looker's thread, its news posted to the window.
class MarkingWindow {
public:
    explicit MarkingWindow(const std::vector<std::string>& paths) {
        std::vector<ImageEntry> entries(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            entries[i].SetPath(paths[i]);
        catalogue.Fill(std::move(entries));
        window.Open(L"MarkingBench", L"marking bench", Procedure, this);
        const HWND handle = window.Handle();
        reader.WhenIdle([handle] { PostMessageW(handle, ReaderIdle, 0, 0); });
    }

    HWND Window() const { return window.Handle(); }
    Rect Box() const { return window.ClientBox(); }
    const Rect& DrawRect() const { return drawRect; }
    POINT Centre() const { return {(hitRect.left + hitRect.right) / 2, (hitRect.top + hitRect.bottom) / 2}; }

    // Shows picture index as a step to it does: decoded for the window, or taken from the read-ahead.
    void Show(int index) {
        catalogue.current = index;
        const Rect box = Box();
        picture.SetShownArea(ShownArea{box, 0});
        PictureRequest request;
        if (RequestForPicture(catalogue, index, box, request))
            picture.TakeDecoded(request, reader.Take(request));
        InvalidateRect(window.Handle(), nullptr, TRUE);
        UpdateWindow(window.Handle());
    }
    // Reads the current picture's neighbours ahead, as the main window does while the user looks.
    void ReadAhead() { reader.ReadAhead(NeighbourRequests(catalogue, false, Box())); }
    // "瞳孔指定": the tracker, with snapping as given, and the full-size decode started on the worker;
    // with propose, the eye search made ready unless the reader's idle did it first, and the reader
    // tells the window once the full size can be taken.
    void MarkPupils(bool snapping, bool propose = false) {
        tracker = std::make_unique<PupilTracker>(hitRect, drawRect, 0, picture, NoticePlace{Box(), nullptr});
        tracker->SetSnapping(snapping);
        if (propose)
            looker.Prepare();
        PictureRequest request;
        if (!picture.NeedsFullResolution() || !RequestForPicture(catalogue, catalogue.current, Box(), request))
            return;
        std::function<void()> decoded;
        if (propose) {
            const HWND handle = window.Handle();
            decoded = [handle] { PostMessageW(handle, FullSizeDecoded, 0, 0); };
        }
        reader.ReadInFull(request, std::move(decoded));
    }
    // The look for both eyes the press starts, as the main window runs it: said at once, searched on the
    // looker's thread once the full size is at hand, its answer drawn when the window hears of it. The
    // window handles its messages meanwhile; returns once the answer is shown.
    void ProposePupils() {
        tracker->ShowLooking(window.Handle());
        LookWhenPixelsAtHand();
        MSG message{};
        while (tracker->Proposals().State() == ProposalState::Looking && GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The full size handed to the holder, waited for if the worker still decodes it, as the main window
    // does before a zoom or a click that searches.
    void HoldFullSize() {
        PictureRequest request;
        if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, Box(), request))
            picture.TakeFullResolution(reader.TakeInFull(request));
    }
    void EndMarking() {
        tracker.reset();
        InvalidateRect(window.Handle(), nullptr, FALSE);
        UpdateWindow(window.Handle());
    }

    ImageCatalogue catalogue;
    PictureHolder picture;
    std::unique_ptr<PupilTracker> tracker;

private:
    static constexpr UINT FullSizeDecoded = WM_APP + 1;
    static constexpr UINT EyesLookedFor = WM_APP + 2;
    static constexpr UINT ReaderIdle = WM_APP + 3;

    void LookWhenPixelsAtHand() {
        if (!tracker->AwaitsPixels() || picture.NeedsFullResolution())
            return;
        EyePairLookRequest look;
        picture.FinestPixels(look.pixels);
        look.pixelsOwner = picture.FinestPixelsOwner();
        look.quarterTurns = tracker->QuarterTurns();
        const HWND handle = window.Handle();
        look.answered = [handle] { PostMessageW(handle, EyesLookedFor, 0, 0); };
        tracker->Searching(looker.Look(std::move(look)));
    }
    void OnFullSizeDecoded() {
        if (!tracker || !tracker->AwaitsPixels())
            return;
        HoldFullSize();
        LookWhenPixelsAtHand();
    }
    void OnEyesLookedFor() {
        while (const std::optional<EyePairLookAnswer> answer = looker.TakeAnswer())
            if (tracker)
                tracker->TakeLook(*answer, window.Handle());
    }

    void Paint() {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window.Handle(), &paint);
        PictureViewState state;
        state.box = Box();
        state.count = catalogue.count;
        state.current = catalogue.current;
        PictureLayout layout;
        if (view.Paint(dc, picture, state, layout)) {
            drawRect = layout.drawRect;
            hitRect = layout.hitRect;
            if (tracker)
                tracker->OnPaint(dc, drawRect, 0);
        }
        EndPaint(window.Handle(), &paint);
    }
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = BenchWindowOwner<MarkingWindow>(hwnd, message, lParam);
        if (message == WM_PAINT && self) {
            self->Paint();
            return 0;
        }
        if (message == FullSizeDecoded && self) {
            self->OnFullSizeDecoded();
            return 0;
        }
        if (message == EyesLookedFor && self) {
            self->OnEyesLookedFor();
            return 0;
        }
        if (message == ReaderIdle && self) {
            self->looker.Prepare();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    PictureView view;
    PictureReader reader{DecodeRequestedPicture, DecodeRequestedPictureInFull};
    // Made ready when the reader has nothing more to decode or at the first press, as the main window
    // has it while proposals are on.
    EyePairLooker looker{FindEyePairIn, PrepareEyePairSearch};
    Rect drawRect;
    Rect hitRect;
    // Last, so that the window goes before what its paint uses.
    MaximizedBenchWindow window;
};
