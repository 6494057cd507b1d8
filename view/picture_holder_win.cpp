/*
 * Loads a picture by reading its file whole into a global memory block, wrapping the block in a
 * stream and letting OleLoadPicture decode it. LoadIfChanged sits on top and compares path, size
 * and last-write time with those of the previous attempt, so that an unchanged file is not read
 * again. WidthPixels and HeightPixels ask the picture for its size and leave it in hmWidth and
 * hmHeight, from which Render makes its source rectangle.
 */
#include "view/picture_holder.h"

#include <ocidl.h>
#include <olectl.h>

#include "platform/text.h"

namespace {

// Closes the file on each way out of ReadFileToGlobalMemory once the open has succeeded.
struct HandleCloser {
    HANDLE handle;
    ~HandleCloser() { CloseHandle(handle); }
};

} // namespace

long long ReadFileToGlobalMemory(const std::string& path, HGLOBAL* block) {
    std::wstring widePath;
    if (!platform::WidenExact(path, widePath) || widePath.empty())
        return -1;
    // Sharing for reading only: the open fails while another program has the file open for
    // writing.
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
    // A movable block of 0 bytes cannot be locked, so an empty file gets 1 byte and is still
    // reported with size 0.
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
    // Callers release first; a picture still held here would otherwise never be released.
    Release();
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it on its last release; without a stream it
    // is still ours to free.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return false;
    }
    // Counted before decoding, so a picture that fails to decode also moves the generation on.
    ++generation;
    void* loaded = nullptr;
    const HRESULT result = OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, &loaded);
    stream->Release();
    if (FAILED(result) || !loaded)
        return false;
    picture = static_cast<IPicture*>(loaded);
    return true;
}

bool PictureHolder::LoadIfChanged(const std::string& path) {
    FileStamp stamp;
    stamp.path = path;
    // The stamp is taken before the file is read: a change made during the load then differs from
    // it, and the next call loads again.
    const bool stamped = !path.empty() && ReadStamp(path, stamp);
    if (stamped && stamp == loadedFrom)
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

bool PictureHolder::ReadStamp(const std::string& path, FileStamp& stamp) {
    std::wstring widePath;
    if (!platform::WidenExact(path, widePath))
        return false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data))
        return false;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.writeTime =
        (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

void PictureHolder::Release() {
    if (picture)
        picture->Release();
    picture = nullptr;
}

int PictureHolder::WidthPixels(HDC dc) {
    if (!picture || FAILED(picture->get_Width(&hmWidth)))
        return -1;
    // An inch is 2540 HIMETRIC units: a width of 5080 at 96 dots per inch gives 192 pixels.
    return MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), 2540);
}

int PictureHolder::HeightPixels(HDC dc) {
    if (!picture || FAILED(picture->get_Height(&hmHeight)))
        return -1;
    return MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), 2540);
}

// A new load does not refresh hmWidth and hmHeight, so both size calls belong between the load and
// this one.
bool PictureHolder::Render(HDC dc, int x, int y, int cx, int cy) {
    // The source starts at the top edge and runs downwards, so the picture comes out upright.
    return picture && SUCCEEDED(picture->Render(dc, x, y, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr));
}

bool PictureHolder::RenderPart(HDC dc, const RECT& dest, const RECT& source) {
    // HIMETRIC heights count upwards, so a source from top 3000 to bottom 1000 gives a height of
    // -2000, which runs downwards.
    return picture && SUCCEEDED(picture->Render(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
                                                source.left, source.top, source.right - source.left,
                                                source.bottom - source.top, nullptr));
}
