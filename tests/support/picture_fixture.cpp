#include "tests/support/picture_fixture.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/text.h"

const Quadrants DistinctQuadrants = {RGB(230, 30, 30), RGB(30, 200, 30), RGB(30, 30, 230), RGB(230, 230, 30)};

namespace {

template <typename T> class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer)
            pointer->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    T** Out() { return &pointer; }
    T* operator->() const { return pointer; }
    T* Get() const { return pointer; }

private:
    T* pointer = nullptr;
};

// Encodes width x height pixels of three bytes (blue, green, red), rows top down, as a JPEG file.
bool WriteJpeg(const std::string& path, int width, int height, std::vector<BYTE>& pixels) {
    const OleForTest ole;
    ComPointer<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Out()))))
        return false;
    ComPointer<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromFilename(platform::Widen(path).c_str(), GENERIC_WRITE)))
        return false;
    ComPointer<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.Out())) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)))
        return false;
    ComPointer<IWICBitmapFrameEncode> frame;
    ComPointer<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.Out(), options.Out())) || FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
        return false;
    const UINT stride = static_cast<UINT>(width) * 3;
    return SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride, static_cast<UINT>(pixels.size()),
                                        pixels.data())) &&
           SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

} // namespace

bool WriteQuadrantJpeg(const std::string& path, int width, int height, const Quadrants& colours) {
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            const COLORREF colour = bottom ? (right ? colours.bottomRight : colours.bottomLeft)
                                           : (right ? colours.topRight : colours.topLeft);
            BYTE* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 3];
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
    return WriteJpeg(path, width, height, pixels);
}

bool WriteMarkedJpeg(const std::string& path, int width, int height, const std::vector<POINT>& blocks) {
    std::vector<BYTE> pixels(static_cast<size_t>(width) * height * 3, MarkBackground);
    for (const POINT& block : blocks) {
        for (int y = block.y * 8; y < block.y * 8 + 8 && y < height; ++y) {
            BYTE* row = &pixels[(static_cast<size_t>(y) * width + block.x * 8) * 3];
            std::fill(row, row + 8 * 3, MarkInk);
        }
    }
    return WriteJpeg(path, width, height, pixels);
}

bool SameColour(COLORREF actual, COLORREF expected, int tolerance) {
    return std::abs(GetRValue(actual) - GetRValue(expected)) <= tolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= tolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= tolerance;
}
