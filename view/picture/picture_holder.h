#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "decode/decoded_picture.h"
#include "decode/picture_file_decode.h"
#include "decode/picture_request.h"
#include "view/picture/picture_pixels.h"

struct IPicture;

// Reads a whole file into a new movable global memory block, which is stored in *block when block is
// not null (the caller then owns it). Returns the file's size, -1 when the file cannot be opened or
// its size read, -2 when reading it fails; on a failure nothing is stored.
long long ReadFileToGlobalMemory(const std::string& path, HGLOBAL* block);

// The platform's OLE picture service on size bytes of block, which goes to the stream that reads it.
// The caller owns the picture; null when it cannot be decoded.
IPicture* DecodeWithPlatform(HGLOBAL block, long long size);

// The current picture. A JPEG is decoded by libjpeg-turbo at the scale that covers the rectangle it
// is drawn into; a file that is no JPEG at all goes to the platform's OLE picture service, and a JPEG
// the decoder refuses never does. The size is told in HIMETRIC units (0.01 mm), for a JPEG its own
// pixels at 96 per inch, and cached by WidthPixels and HeightPixels, which painting calls before Render.
class PictureHolder {
public:
    PictureHolder() = default;
    virtual ~PictureHolder();
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Where the picture will be drawn; loads decode at the scale that covers it.
    void SetShownArea(const ShownArea& area) { shownArea = area; }

    bool LoadFromFile(const std::string& path);
    // Decodes size bytes of block, which the holder frees. A held picture is released first.
    bool LoadFromMemory(HGLOBAL block, long long size);
    // Keeps what is held when path names the file it came from, the file's size and last-write time
    // are those it had then (a file that could not be decoded included) and what was decoded still
    // covers the shown area; otherwise releases and loads path (an empty path leaves the holder empty).
    // True when a picture is held afterwards.
    bool LoadIfChanged(const std::string& path);
    // Holds a picture decoded elsewhere for request, as if it had been loaded from its file as the
    // request found it.
    void TakeDecoded(const PictureRequest& request, std::shared_ptr<const DecodedPicture> picture);
    void Release();
    bool IsLoaded() const { return decoded || olePicture; }
    // The decoded JPEG held; null when nothing is held or the platform decoded the file.
    std::shared_ptr<const DecodedPicture> Decoded() const { return decoded; }

    // The held JPEG is decoded at less than its full size, and no full size was offered for it yet.
    bool NeedsFullResolution() const;
    // The held JPEG's full size, decoded elsewhere, kept for as long as the picture is held, so that
    // RenderPart and zoomed views show the picture's own pixels. A full size of another size (a file
    // replaced since it was shown) or none is refused: they keep to what is decoded.
    void TakeFullResolution(std::shared_ptr<const DecodedBgrPicture> full);
    // The finest pixels held: the full size when there is one, else the decoded picture; false when
    // nothing is held or the platform decoded the file.
    bool FinestPixels(PicturePixels& pixels) const;
    // What holds the pixels FinestPixels gives: kept, they stay as they are whatever the holder does
    // meanwhile (another picture, a release). Null when nothing is held.
    std::shared_ptr<const void> FinestPixelsOwner() const;

    // The size in the device's pixels of a decoded JPEG's side of picturePixels, on a device of
    // devicePixelsPerInch: what WidthPixels and HeightPixels tell for it.
    static int DevicePixels(int picturePixels, int devicePixelsPerInch);
    // The size in the device's pixels, -1 when the picture cannot say.
    int WidthPixels(HDC dc);
    int HeightPixels(HDC dc);
    // The cached HIMETRIC size of the last WidthPixels and HeightPixels.
    long HimetricWidth() const { return hmWidth; }
    long HimetricHeight() const { return hmHeight; }

    // The whole picture, upright, scaled smoothly into the device rectangle.
    bool Render(HDC dc, int x, int y, int cx, int cy);
    // source in HIMETRIC units measured from the picture's bottom left corner (top above bottom).
    bool RenderPart(HDC dc, const RECT& dest, const RECT& source);

    // Counts the loads, so that what is drawn from a picture can tell it was replaced.
    std::uint64_t Generation() const { return generation; }

private:
    struct FileStamp {
        std::string path;
        std::uint64_t size = 0;
        std::uint64_t writeTime = 0;
        bool operator==(const FileStamp& other) const {
            return path == other.path && size == other.size && writeTime == other.writeTime;
        }
    };
    static bool ReadStamp(const std::string& path, FileStamp& stamp);
    bool CoversShownArea() const;

    ShownArea shownArea;
    std::shared_ptr<const DecodedPicture> decoded;
    // The full size of decoded for the magnifier and zoomed views, three bytes a pixel to spare
    // memory; null when decoded is already full size or no more can be had.
    std::shared_ptr<const DecodedBgrPicture> fullResolution;
    bool fullResolutionTried = false;
    IPicture* olePicture = nullptr;
    long hmWidth = 0;
    long hmHeight = 0;
    std::uint64_t generation = 0;
    // The file the held picture (or the failed attempt) came from; path empty when none.
    FileStamp loadedFrom;
};
