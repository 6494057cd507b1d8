#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct IPicture;

// Reads a whole file into a new movable global memory block, which is stored in *block when block is
// not null (the caller then owns it). Returns the file's size, -1 when the file cannot be opened or
// its size read, -2 when reading it fails; on a failure nothing is stored.
long long ReadFileToGlobalMemory(const std::string& path, HGLOBAL* block);

// The decoded current picture, from the platform's OLE picture service. Its size is asked in HIMETRIC
// units (0.01 mm) and cached by WidthPixels and HeightPixels, which painting calls before Render.
class PictureHolder {
public:
    PictureHolder() = default;
    virtual ~PictureHolder();
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    bool LoadFromFile(const std::string& path);
    // Decodes size bytes of block; the block goes to the stream that reads it, which frees it. A held
    // picture is not released: the caller releases first.
    bool LoadFromMemory(HGLOBAL block, long long size);
    // Keeps what is held when path names the file it came from and the file's size and last-write
    // time are those it had then, a file that could not be decoded included; otherwise releases and
    // loads path (an empty path leaves the holder empty). True when a picture is held afterwards.
    bool LoadIfChanged(const std::string& path);
    void Release();
    bool IsLoaded() const { return picture != nullptr; }

    // The size in the device's pixels, -1 when the picture cannot say.
    int WidthPixels(HDC dc);
    int HeightPixels(HDC dc);
    // The cached HIMETRIC size of the last WidthPixels and HeightPixels.
    long HimetricWidth() const { return hmWidth; }
    long HimetricHeight() const { return hmHeight; }

    // The whole picture, upright, scaled into the device rectangle.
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

    IPicture* picture = nullptr;
    long hmWidth = 0;
    long hmHeight = 0;
    std::uint64_t generation = 0;
    // The file the held picture (or the failed attempt) came from; path empty when none.
    FileStamp loadedFrom;
};
