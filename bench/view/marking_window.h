#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "catalogue/image_catalogue.h"
#include "decode/picture_reader.h"
#include "decode/request_decode.h"
#include "view/browsing/picture_requests.h"
#include "view/marking/pupil_tracker.h"
#include "view/picture/picture_holder.h"
#include "view/picture/picture_view.h"

// A maximized window that shows the catalogue's current picture and marks its pupils the way the main
// window does: the picture reader with its read-ahead and full-size decode, the holder, the view's paint
// and the pupil tracker, whose notice goes along the lower edge of the client area.
class MarkingWindow {
public:
    explicit MarkingWindow(const std::vector<std::string>& paths) {
        std::vector<ImageEntry> entries(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            entries[i].SetPath(paths[i]);
        catalogue.Fill(std::move(entries));
        window.Open(L"MarkingBench", L"marking bench", Procedure, this);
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
    // "瞳孔指定": the tracker, with snapping as given, and the full-size decode started on the worker.
    void MarkPupils(bool snapping) {
        tracker = std::make_unique<PupilTracker>(hitRect, drawRect, 0, picture, NoticePlace{Box(), nullptr});
        tracker->SetSnapping(snapping);
        PictureRequest request;
        if (picture.NeedsFullResolution() && RequestForPicture(catalogue, catalogue.current, Box(), request))
            reader.ReadInFull(request);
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
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    PictureView view;
    PictureReader reader{DecodeRequestedPicture, DecodeRequestedPictureInFull};
    Rect drawRect;
    Rect hitRect;
    // Last, so that the window goes before what its paint uses.
    MaximizedBenchWindow window;
};
