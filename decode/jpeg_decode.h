#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "decode/decoded_picture.h"

class WarmBuffers;

// Told of a decode's rows as they come, so that work on them begins before the decode ends. Called
// only by the thread that called the decode, Begin first and End last, and only for a decode into
// four bytes a pixel.
class JpegRowListener {
public:
    virtual ~JpegRowListener() = default;
    // The picture has its size and memory, no row yet; shared tells that a second thread decodes
    // its lower rows, so that both of the decode's cores are busy.
    virtual void Begin(const DecodedPicture& picture, bool shared) = 0;
    // Rows 0 to rows - 1 hold their final pixels.
    virtual void RowsFinal(int rows) = 0;
    // The caller waits for the lower part of a shared decode: one piece of work on the final rows,
    // false when none is left.
    virtual bool WorkWhileWaiting() = 0;
    // The decode is over: every row is final when ok, and the picture is to be let go when not.
    // Nothing of the picture is read after this returns.
    virtual void End(bool ok) = 0;
};

// A thread that is there already, lent to a decode for the work of its second core (the lower part
// of a shared decode, or greying the picture's memory ahead of the rows) instead of a thread started
// for each decode: under Wine every thread holds about a megabyte of the program's memory, and one
// that ended keeps it until another thread ends.
class JpegLentThread {
public:
    virtual ~JpegLentThread() = default;
    // Has the thread run work as soon as it is free; one piece of work at a time.
    virtual void Lend(std::function<void()> work) = 0;
    // Returns once the work lent has run, or once it never will: work not begun yet is withdrawn.
    virtual void TakeBack() = 0;
};

// JPEG decoding over libjpeg-turbo at one of its scales. Every function is safe to call from any
// thread at once, each call on its own bytes and its own picture: nothing is shared between calls.

enum JpegDecodeResult {
    JpegDecodeOk = 0,
    // No SOI at the start: no JPEG at all, for another decoder to try.
    JpegDecodeNotJpeg = 1,
    // A JPEG that the library refuses: broken head, unsupported kind, too much memory or too many scans.
    JpegDecodeRefused = -1,
    // The decoded size would pass the pixel limit given; nothing is decoded.
    JpegDecodeTooLarge = -2,
    // The file cannot be opened or read (decoding a file by its path).
    JpegDecodeUnreadable = -3,
    // Given up on the caller's word before the last row; nothing is kept.
    JpegDecodeAbandoned = -4,
};

// How a decode's rows were shared between two threads: the rows the lower part gave, 0 when one
// thread decoded them all.
struct JpegRowSharing {
    int lowerRows = 0;
};

// How one decode runs besides what it decodes.
struct JpegDecodeRun {
    // Asked every few rows from every thread of the decode: true gives the decode up at once. Empty
    // for a decode nobody gives up.
    std::function<bool()> abandoned;
    // 2 shares the rows between the calling thread and one more, the upper part here and the lower
    // there, for a file of one scan with restart markers: the lower part enters it at the one nearest
    // halfway, so that each part reads only its own codes. Any other file keeps one thread to decode
    // it, and has the other make the picture's memory ready (grey) ahead of the rows.
    int threads = 1;
    // Told how the rows were shared, when not null.
    JpegRowSharing* sharing = nullptr;
    // A picture of fewer pixels than this keeps to one thread: a second one's start and the codes it
    // reads twice would cost about what it saves.
    long long sharedRowsPixelMinimum = 0;
    // A decoded picture of fewer pixels than this is greyed by the decoding thread itself: the
    // greyer's start would cost about what it saves.
    long long greyAheadPixelMinimum = 0;
    // Where the picture's pixels are taken from and given back to, when not null: memory written
    // before, so that the decode pays no fresh pages for them. The pieces a file is read in are not
    // kept: measured under Wine, keeping them saved nothing on the way to the picture and held a
    // quarter of a megabyte more after a walk through the card.
    WarmBuffers* buffers = nullptr;
    // Told of the rows as they come, when not null.
    JpegRowListener* rows = nullptr;
    // Runs the second thread's work, when not null; else a thread is started for it. Work it cannot
    // begin soon enough is done by the calling thread.
    JpegLentThread* lent = nullptr;
};

// The scale in eighths (1 to 8) to decode a fullWidth x fullHeight picture at, chosen once its head
// is read.
using JpegScaleChoice = std::function<int(int fullWidth, int fullHeight)>;

// Pixel limits: the full picture for the magnifier, and a picture at the scale it is shown at. A
// display needs far less than the shown limit; only a file that declares a size beyond any camera's
// reaches it, and a camera picture of 8000x6000 stays far below the full limit.
constexpr long long JpegFullPixelLimit = 64LL * 1000 * 1000;
constexpr long long JpegShownPixelLimit = 16LL * 1000 * 1000;

// The picture's own size from its head. JpegDecodeOk, JpegDecodeNotJpeg or JpegDecodeRefused.
int ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// The same of the file at path, read in pieces as the library asks for them: JpegDecodeUnreadable
// when it cannot be opened or read.
int ReadJpegFileSize(const std::string& path, int& width, int& height);

// The smallest scale in eighths (1 to 8) at which a fullWidth x fullHeight picture decodes to at
// least coverWidth x coverHeight; 8 when even the full size is smaller.
int ChooseScaleEighths(int fullWidth, int fullHeight, int coverWidth, int coverHeight);

// Decodes at scaleEighths (1 to 8) into picture, BGRX rows top down, grayscale and CMYK turned into
// RGB. A file cut short gives what was decoded, the rest grey, with complete false, and counts as
// JpegDecodeOk. Decoding streams row by row: memory beyond the picture itself is bounded, except the
// coefficients a progressive file needs, which the library keeps within a fixed budget. On any
// result but JpegDecodeOk the picture is left empty, its memory released (or given to run's buffers).
// Shared rows give the same pixels as one thread does, and so do pixels decoded into warm buffers.
int DecodeJpeg(const std::uint8_t* data, std::size_t size, int scaleEighths, long long maxPixels,
               DecodedPicture& picture, const JpegDecodeRun& run = JpegDecodeRun());

// Decodes the file at path as DecodeJpeg decodes its bytes, reading it in pieces as the decode goes:
// no copy of the whole file is made. JpegDecodeUnreadable when it cannot be opened or read.
int DecodeJpegFile(const std::string& path, int scaleEighths, long long maxPixels, DecodedPicture& picture,
                   const JpegDecodeRun& run = JpegDecodeRun());

// The same at the scale chooseScale gives for the picture's own size: the head is read once, and a
// file opened once.
int DecodeJpegAtChosenScale(const std::uint8_t* data, std::size_t size, const JpegScaleChoice& chooseScale,
                            long long maxPixels, DecodedPicture& picture, const JpegDecodeRun& run = JpegDecodeRun());
int DecodeJpegFileAtChosenScale(const std::string& path, const JpegScaleChoice& chooseScale, long long maxPixels,
                                DecodedPicture& picture, const JpegDecodeRun& run = JpegDecodeRun());

// Decodes at full size into picture, three bytes a pixel, otherwise as DecodeJpeg does.
int DecodeJpegInFullBgr(const std::uint8_t* data, std::size_t size, long long maxPixels, DecodedBgrPicture& picture);
// The same of the file at path, read in pieces.
int DecodeJpegFileInFullBgr(const std::string& path, long long maxPixels, DecodedBgrPicture& picture);
