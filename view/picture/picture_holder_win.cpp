#include "view/picture/picture_holder.h"

#include <ocidl.h>
#include <olectl.h>

#include <algorithm>

#include "decode/jpeg_decode.h"
#include "platform/file_system.h"
#include "platform/text.h"

namespace {

struct HandleCloser {
    HANDLE handle;
    ~HandleCloser() { CloseHandle(handle); }
};

// A decoded JPEG measures its own pixels at 96 per inch, as the platform's picture service measured
// the JPEGs it decoded: on a 96-dpi display one picture pixel is one device pixel.
constexpr int PixelsPerInch = 96;

long HimetricOf(int pixels) { return MulDiv(pixels, 2540, PixelsPerInch); }

// A decoded picture's rows as a top-down DIB takes them.
struct PixelRows {
    const std::uint8_t* first;
    std::size_t rowBytes;
    int width;
    WORD bitCount;
};

PixelRows RowsOf(const DecodedPicture& picture) {
    return {reinterpret_cast<const std::uint8_t*>(picture.pixels.data()), static_cast<std::size_t>(picture.width) * 4,
            picture.width, 32};
}

PixelRows RowsOf(const DecodedBgrPicture& picture) {
    return {picture.bytes.data(), picture.RowBytes(), picture.width, 24};
}

// Rows sy to sy + sh and columns sx to sx + sw of the picture, smoothly scaled into the device
// rectangle. The rows handed over are exactly those drawn, so no DIB origin convention is involved.
bool DrawPixels(HDC dc, const PixelRows& picture, int sx, int sy, int sw, int sh, int x, int y, int cx, int cy) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -sh;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = picture.bitCount;
    info.bmiHeader.biCompression = BI_RGB;
    const std::uint8_t* firstRow = picture.first + static_cast<std::size_t>(sy) * picture.rowBytes;
    const int previousMode = SetStretchBltMode(dc, HALFTONE);
    POINT previousOrigin{};
    SetBrushOrgEx(dc, 0, 0, &previousOrigin);
    const int rows = StretchDIBits(dc, x, y, cx, cy, sx, 0, sw, sh, firstRow, &info, DIB_RGB_COLORS, SRCCOPY);
    SetBrushOrgEx(dc, previousOrigin.x, previousOrigin.y, nullptr);
    SetStretchBltMode(dc, previousMode);
    return rows != 0;
}

} // namespace

long long ReadFileToGlobalMemory(const std::string& path, HGLOBAL* block) {
    std::wstring widePath;
    if (!platform::WidenExact(path, widePath) || widePath.empty())
        return -1;
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    HandleCloser closer{file};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0)
        return -1;
    // One read of the whole file: a picture beyond what one read can carry is no camera picture.
    if (size.QuadPart > 0x7FFFFFFF)
        return -2;
    const DWORD bytes = static_cast<DWORD>(size.QuadPart);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes == 0 ? 1 : bytes);
    if (!memory)
        return -2;
    void* data = GlobalLock(memory);
    DWORD read = 0;
    const BOOL ok = data && ReadFile(file, data, bytes, &read, nullptr);
    if (data)
        GlobalUnlock(memory);
    // A file cut short while it was read would leave the block's end undefined for the decoder.
    if (!ok || read != bytes) {
        GlobalFree(memory);
        return -2;
    }
    if (block)
        *block = memory;
    else
        GlobalFree(memory);
    return size.QuadPart;
}

PictureHolder::~PictureHolder() { Release(); }

bool PictureHolder::LoadFromFile(const std::string& path) {
    HGLOBAL block = nullptr;
    const long long size = ReadFileToGlobalMemory(path, &block);
    if (size < 0)
        return false;
    return LoadFromMemory(block, size);
}

bool PictureHolder::LoadFromMemory(HGLOBAL block, long long size) {
    Release();
    ++generation;
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return false;
    }
    auto picture = std::make_shared<DecodedPicture>();
    const int result = DecodeForShownArea(bytes, static_cast<std::size_t>(size), shownArea, *picture);
    GlobalUnlock(block);
    if (result == JpegDecodeNotJpeg) {
        olePicture = DecodeWithPlatform(block, size);
        return olePicture != nullptr;
    }
    GlobalFree(block);
    if (result != JpegDecodeOk)
        return false;
    decoded = std::move(picture);
    return true;
}

IPicture* DecodeWithPlatform(HGLOBAL block, long long size) {
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    void* loaded = nullptr;
    const HRESULT result = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &loaded);
    stream->Release();
    return SUCCEEDED(result) ? static_cast<IPicture*>(loaded) : nullptr;
}

bool PictureHolder::CoversShownArea() const {
    return !decoded || decoded->scaleEighths >= ShownScaleEighths(decoded->fullWidth, decoded->fullHeight, shownArea);
}

bool PictureHolder::LoadIfChanged(const std::string& path) {
    FileStamp stamp;
    stamp.path = path;
    const bool stamped = !path.empty() && ReadStamp(path, stamp);
    if (stamped && stamp == loadedFrom && CoversShownArea())
        return IsLoaded();
    Release();
    loadedFrom = FileStamp();
    if (path.empty())
        return false;
    const bool loaded = LoadFromFile(path);
    // A file without a readable stamp is tried again at the next refresh.
    if (stamped)
        loadedFrom = stamp;
    return loaded;
}

void PictureHolder::TakeDecoded(const PictureRequest& request, std::shared_ptr<const DecodedPicture> picture) {
    Release();
    ++generation;
    // The stamp the picture was decoded for, not the file's stamp now: a file replaced since then must
    // be decoded again by the next LoadIfChanged instead of being taken for these pixels.
    loadedFrom = FileStamp{request.path, request.fileSize, request.writeTime};
    decoded = std::move(picture);
}

bool PictureHolder::ReadStamp(const std::string& path, FileStamp& stamp) {
    return platform::ReadFileStamp(path, stamp.size, stamp.writeTime);
}

void PictureHolder::Release() {
    if (olePicture)
        olePicture->Release();
    olePicture = nullptr;
    decoded.reset();
    fullResolution.reset();
    fullResolutionTried = false;
}

bool PictureHolder::NeedsFullResolution() const {
    return decoded && decoded->scaleEighths != 8 && !fullResolution && !fullResolutionTried;
}

void PictureHolder::TakeFullResolution(std::shared_ptr<const DecodedBgrPicture> full) {
    if (!decoded)
        return;
    fullResolutionTried = true;
    if (full && full->fullWidth == decoded->fullWidth && full->fullHeight == decoded->fullHeight)
        fullResolution = std::move(full);
}

bool PictureHolder::FinestPixels(PicturePixels& pixels) const {
    if (!decoded)
        return false;
    const PixelRows rows = fullResolution ? RowsOf(*fullResolution) : RowsOf(*decoded);
    const DecodedSize& size = fullResolution ? static_cast<const DecodedSize&>(*fullResolution) : *decoded;
    pixels.first = rows.first;
    pixels.rowBytes = rows.rowBytes;
    pixels.bytesPerPixel = rows.bitCount / 8;
    pixels.width = size.width;
    pixels.height = size.height;
    pixels.fullWidth = size.fullWidth;
    pixels.fullHeight = size.fullHeight;
    return true;
}

std::shared_ptr<const void> PictureHolder::FinestPixelsOwner() const {
    if (fullResolution)
        return fullResolution;
    return decoded;
}

int PictureHolder::DevicePixels(int picturePixels, int devicePixelsPerInch) {
    return MulDiv(HimetricOf(picturePixels), devicePixelsPerInch, 2540);
}

int PictureHolder::WidthPixels(HDC dc) {
    if (decoded)
        hmWidth = HimetricOf(decoded->fullWidth);
    else if (!olePicture || FAILED(olePicture->get_Width(&hmWidth)))
        return -1;
    return MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), 2540);
}

int PictureHolder::HeightPixels(HDC dc) {
    if (decoded)
        hmHeight = HimetricOf(decoded->fullHeight);
    else if (!olePicture || FAILED(olePicture->get_Height(&hmHeight)))
        return -1;
    return MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), 2540);
}

bool PictureHolder::Render(HDC dc, int x, int y, int cx, int cy) {
    if (decoded)
        return DrawPixels(dc, RowsOf(*decoded), 0, 0, decoded->width, decoded->height, x, y, cx, cy);
    // The source starts at the top edge and runs downwards, so the picture comes out upright.
    return olePicture && SUCCEEDED(olePicture->Render(dc, x, y, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr));
}

bool PictureHolder::RenderPart(HDC dc, const RECT& dest, const RECT& source) {
    if (!decoded)
        return olePicture && SUCCEEDED(olePicture->Render(
                                 dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.left,
                                 source.top, source.right - source.left, source.bottom - source.top, nullptr));
    const DecodedSize& picture = fullResolution ? static_cast<const DecodedSize&>(*fullResolution) : *decoded;
    const long width = HimetricOf(picture.fullWidth);
    const long height = HimetricOf(picture.fullHeight);
    // HIMETRIC runs upwards from the bottom edge, rows downwards from the top.
    const int left = std::clamp(MulDiv(source.left, picture.width, width), 0, picture.width - 1);
    const int right = std::clamp(MulDiv(source.right, picture.width, width), left + 1, picture.width);
    const int top = std::clamp(MulDiv(height - source.top, picture.height, height), 0, picture.height - 1);
    const int bottom = std::clamp(MulDiv(height - source.bottom, picture.height, height), top + 1, picture.height);
    return DrawPixels(dc, fullResolution ? RowsOf(*fullResolution) : RowsOf(*decoded), left, top, right - left,
                      bottom - top, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
}
