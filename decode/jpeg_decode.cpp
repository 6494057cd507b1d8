#include "decode/jpeg_decode.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// A legitimate progressive file has about ten scans; thousands of empty ones only cost time.
constexpr int MaxScans = 256;
// The whole-picture coefficients of a progressive or multi-scan file: enough for the full limit at
// 4:2:0. Without a backing store the library refuses a file that needs more.
constexpr long CoefficientBudget = 256L * 1024 * 1024;
// Rows the file no longer holds are shown in this grey, as viewers do.
constexpr std::uint8_t MissingRowLevel = 0x80;
constexpr std::uint32_t MissingRowColour = 0xFF808080u;
// A CMYK file's rows go through a buffer of this many rows on their way to blue, green and red.
constexpr JDIMENSION RowsPerRead = 4;

// Everything the one function that runs the library touches lives here, outside its stack frame,
// so that nothing it needs is left indeterminate by the jump back from an error.
struct Session {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    // 0: the head only.
    int scaleEighths = 0;
    long long maxPixels = 0;
    const JpegDecodeRun* run = nullptr;
    // One of the two is the picture to fill.
    DecodedPicture* picture = nullptr;
    DecodedBgrPicture* bgrPicture = nullptr;
    // Where the picture's rows are, once it has its memory.
    DecodedSize* decoded = nullptr;
    std::uint8_t* firstRow = nullptr;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> cmykRows;
    int fullWidth = 0;
    int fullHeight = 0;
    bool outOfData = false;
    bool abandoned = false;
};

Session& SessionOf(j_common_ptr cinfo) { return *static_cast<Session*>(cinfo->client_data); }

void ExitToTrap(j_common_ptr cinfo) { std::longjmp(SessionOf(cinfo).jump, 1); }

// Corrupt data warns on every block; nothing is printed, only the end of the data matters: the
// file's end, or its end of image marker while a scan still wanted data, as in a file whose frame
// header declares more rows than it holds.
void NoteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF ||
        (code == JWRN_HIT_MARKER && reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI))
        SessionOf(cinfo).outOfData = true;
}

void PrintNothing(j_common_ptr) {}

// Called by the library on every call for rows and on every row of blocks it reads ahead of them.
void WatchProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        ExitToTrap(cinfo);
    Session& session = SessionOf(cinfo);
    if (session.run && session.run->abandoned && session.run->abandoned()) {
        session.abandoned = true;
        ExitToTrap(cinfo);
    }
}

bool IsFourComponent(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

void PreparePicture(Session& session) {
    DecodedSize size;
    size.width = static_cast<int>(session.cinfo.output_width);
    size.height = static_cast<int>(session.cinfo.output_height);
    size.fullWidth = session.fullWidth;
    size.fullHeight = session.fullHeight;
    size.scaleEighths = session.scaleEighths;
    const std::size_t height = static_cast<std::size_t>(size.height);
    if (session.picture) {
        DecodedPicture& picture = *session.picture;
        static_cast<DecodedSize&>(picture) = size;
        picture.pixels.assign(static_cast<std::size_t>(size.width) * height, MissingRowColour);
        session.decoded = &picture;
        session.firstRow = reinterpret_cast<std::uint8_t*>(picture.pixels.data());
        session.rowBytes = static_cast<std::size_t>(size.width) * 4;
    } else {
        DecodedBgrPicture& picture = *session.bgrPicture;
        static_cast<DecodedSize&>(picture) = size;
        picture.bytes.assign(picture.RowBytes() * height, MissingRowLevel);
        session.decoded = &picture;
        session.firstRow = picture.bytes.data();
        session.rowBytes = picture.RowBytes();
    }
    if (IsFourComponent(session.cinfo))
        session.cmykRows.resize(static_cast<std::size_t>(size.width) * 4 * RowsPerRead);
}

// CMYK as Adobe's programs write it (with their marker) is stored inverted, 255 meaning no ink.
void CmykRowToPixels(const std::uint8_t* cmyk, std::uint8_t* row, std::size_t pixels, int pixelBytes,
                     bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, row += pixelBytes) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
        row[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        row[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
        if (pixelBytes == 4)
            row[3] = 0xFF;
    }
}

// The only function that calls the library: its errors jump back to the setjmp here. It holds no
// object with a destructor, and what it calls of ours returns before the library runs again.
int RunLibjpeg(Session& session) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    cinfo->err = jpeg_std_error(&session.errors);
    session.errors.error_exit = ExitToTrap;
    session.errors.emit_message = NoteWarning;
    session.errors.output_message = PrintNothing;
    cinfo->client_data = &session;
    if (setjmp(session.jump)) {
        // Data that breaks after rows were shown leaves those rows, as a file cut short does.
        const bool rowsShown = cinfo->output_scanline > 0;
        jpeg_destroy_decompress(cinfo);
        if (session.abandoned)
            return JpegDecodeAbandoned;
        if (!rowsShown)
            return JpegDecodeRefused;
        session.decoded->complete = false;
        return JpegDecodeOk;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = CoefficientBudget;
    session.progress.progress_monitor = WatchProgress;
    cinfo->progress = &session.progress;
    // The library counts in unsigned long, 32 bits on Windows: a bigger file is read up to there.
    jpeg_mem_src(cinfo, session.data, static_cast<unsigned long>(std::min<std::size_t>(session.size, ULONG_MAX)));
    jpeg_read_header(cinfo, TRUE);
    session.fullWidth = static_cast<int>(cinfo->image_width);
    session.fullHeight = static_cast<int>(cinfo->image_height);
    if (session.scaleEighths == 0) {
        jpeg_destroy_decompress(cinfo);
        return JpegDecodeOk;
    }
    cinfo->scale_num = static_cast<unsigned>(session.scaleEighths);
    cinfo->scale_denom = 8;
    const bool fourComponent = IsFourComponent(*cinfo);
    const int pixelBytes = session.picture ? 4 : 3;
    cinfo->out_color_space = fourComponent ? JCS_CMYK : session.picture ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(cinfo);
    if (static_cast<long long>(cinfo->output_width) * cinfo->output_height > session.maxPixels) {
        jpeg_destroy_decompress(cinfo);
        return JpegDecodeTooLarge;
    }
    // A progressive file is read whole here, within the coefficient budget, before the picture
    // takes its memory.
    jpeg_start_decompress(cinfo);
    PreparePicture(session);
    // A file whose scans are all read before the first row (progressive, multi-scan) shows whatever
    // its scans gave; a file decoded as it is read stops where its data ends.
    const bool readBeforeRows = session.outOfData;
    const std::size_t width = cinfo->output_width;
    while (cinfo->output_scanline < cinfo->output_height && (readBeforeRows || !session.outOfData)) {
        JSAMPROW rows[RowsPerRead];
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(RowsPerRead, cinfo->output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = fourComponent ? session.cmykRows.data() + i * width * 4
                                    : session.firstRow + (first + i) * session.rowBytes;
        const JDIMENSION read = jpeg_read_scanlines(cinfo, rows, count);
        if (fourComponent)
            for (JDIMENSION i = 0; i < read; ++i)
                CmykRowToPixels(rows[i], session.firstRow + (first + i) * session.rowBytes, width, pixelBytes,
                                cinfo->saw_Adobe_marker);
    }
    session.decoded->complete = !session.outOfData;
    jpeg_destroy_decompress(cinfo);
    return JpegDecodeOk;
}

bool StartsWithSoi(const std::uint8_t* data, std::size_t size) {
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

int Decode(Session& session, const std::uint8_t* data, std::size_t size, int scaleEighths, long long maxPixels,
           const JpegDecodeRun& run) {
    if (!StartsWithSoi(data, size))
        return JpegDecodeNotJpeg;
    session.run = &run;
    session.data = data;
    session.size = size;
    session.scaleEighths = scaleEighths;
    session.maxPixels = maxPixels;
    return RunLibjpeg(session);
}

} // namespace

int ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (!StartsWithSoi(data, size))
        return JpegDecodeNotJpeg;
    Session session;
    session.data = data;
    session.size = size;
    const int result = RunLibjpeg(session);
    if (result != JpegDecodeOk)
        return result;
    width = session.fullWidth;
    height = session.fullHeight;
    return JpegDecodeOk;
}

int ChooseScaleEighths(int fullWidth, int fullHeight, int coverWidth, int coverHeight) {
    for (int eighths = 1; eighths < 8; ++eighths) {
        // The library's scaled size: rounded up.
        const long long width = (static_cast<long long>(fullWidth) * eighths + 7) / 8;
        const long long height = (static_cast<long long>(fullHeight) * eighths + 7) / 8;
        if (width >= coverWidth && height >= coverHeight)
            return eighths;
    }
    return 8;
}

int DecodeJpeg(const std::uint8_t* data, std::size_t size, int scaleEighths, long long maxPixels,
               DecodedPicture& picture, const JpegDecodeRun& run) {
    picture = DecodedPicture();
    Session session;
    session.picture = &picture;
    const int result = Decode(session, data, size, std::clamp(scaleEighths, 1, 8), maxPixels, run);
    if (result != JpegDecodeOk)
        picture = DecodedPicture();
    return result;
}

int DecodeJpegInFullBgr(const std::uint8_t* data, std::size_t size, long long maxPixels, DecodedBgrPicture& picture) {
    picture = DecodedBgrPicture();
    Session session;
    session.bgrPicture = &picture;
    const int result = Decode(session, data, size, 8, maxPixels, JpegDecodeRun());
    if (result != JpegDecodeOk)
        picture = DecodedBgrPicture();
    return result;
}
