#include "decode/jpeg_decode.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "decode/jpeg_restart_entry.h"
#include "decode/warm_buffers.h"
#include "platform/file_stream.h"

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
// The picture's rows are made grey before the decoder writes into them, so that the rows the file
// does not hold stay grey. A decode that keeps to one of two cores has a greyer thread do it a band
// of this many rows at a time ahead of the decoder, so that fresh memory takes its first write off
// the decode's core; each part of a shared decode greys its own rows before its first one, at the
// same time as the other part; a decode on one thread greys the whole picture first. The first
// writes of fresh memory between the decoder's own cost more than all of them at once (measured under
// Wine, 2 ms on a camera picture at 1/4).
constexpr JDIMENSION GreyBandRows = 32;

// The rows are shared only where a file has restart markers to enter it by: each part then reads
// only its own codes, and the seam lies halfway. An entry further from halfway than this share of the
// height gains too little. Without them the lower part would have to skip the upper rows, which
// still reads their codes: on camera pictures at a window's scale that is four fifths of the decode.
constexpr double RestartSeamSlack = 0.25;

// Where a decode's bytes come from: spans of memory in turn, then, for a file, what is read from it a
// piece at a time into a buffer of its own. A camera picture read whole into fresh memory costs the
// system a page for every 4 KB, more than the decode of its codes at the scale a window needs.
struct StreamSource {
    jpeg_source_mgr manager{};
    std::vector<std::pair<const std::uint8_t*, std::size_t>> spans;
    std::size_t nextSpan = 0;
    std::FILE* file = nullptr;
    std::vector<std::uint8_t> piece;
};

// The decode's second thread: the one lent to it, else one started for it.
class SecondThread {
public:
    void Start(JpegLentThread* lentThread, std::function<void()> work) {
        lent = lentThread;
        if (lent)
            lent->Lend(std::move(work));
        else
            own = std::thread(std::move(work));
        started = true;
    }
    // Once this returns, the work has run or never will.
    void Finish() {
        if (!started)
            return;
        started = false;
        if (lent)
            lent->TakeBack();
        else
            own.join();
    }

private:
    JpegLentThread* lent = nullptr;
    std::thread own;
    bool started = false;
};

// Everything a function that runs the library touches lives here, outside its stack frame, so that
// nothing it needs is left indeterminate by the jump back from an error.
struct Session {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
    // The bytes in memory, or the file named by path, read through source.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    const std::string* path = nullptr;
    platform::FilePtr ownFile;
    // The lower part's: the file the upper part reads, which its own opening of path must be.
    std::FILE* upperFile = nullptr;
    StreamSource source;
    // 0: the head only.
    int scaleEighths = 0;
    // Chooses scaleEighths from the head, when not null.
    const JpegScaleChoice* chooseScale = nullptr;
    long long maxPixels = 0;
    const JpegDecodeRun* run = nullptr;
    // A lower part reads the entry's head before the data from its marker on.
    RestartEntry entry;
    // One of the two is the picture to fill.
    DecodedPicture* picture = nullptr;
    DecodedBgrPicture* bgrPicture = nullptr;
    // Where the picture's rows are, once it has its memory.
    DecodedSize* decoded = nullptr;
    std::uint8_t* firstRow = nullptr;
    std::size_t rowBytes = 0;
    int pixelBytes = 4;
    std::vector<std::uint8_t> cmykRows;
    int fullWidth = 0;
    int fullHeight = 0;
    bool outOfData = false;
    // The data was corrupt somewhere: the library went on as it could, in a way only a decoder that
    // came the whole way reproduces.
    bool warned = false;
    // All scans were read before the first row (progressive, multi-scan): rows come even past the
    // end of the data.
    bool readBeforeRows = false;
    bool abandoned = false;
    // The lower part's own decoder and its thread, while the rows are shared; it failed when it
    // could not give its rows whole.
    std::unique_ptr<Session> lower;
    SecondThread lowerThread;
    JDIMENSION seam = 0;
    bool failed = false;
    // A lower part's rows: its decoder's row r is the picture's row r + rowShift; its first
    // contextRows rows are decoded only for what the rows below them take from them, and dropped.
    JDIMENSION rowShift = 0;
    JDIMENSION contextRows = 0;
    // The upper part's rows, which the lower part's must match.
    JDIMENSION expectedWidth = 0;
    JDIMENSION expectedHeight = 0;
    bool expectedFourComponent = false;
    // Where rows go that are not the picture's own here: a lower part's context rows, and the rows
    // from the seam on that the upper part's last call for rows gave.
    std::vector<std::uint8_t> asideRows;
    // Where the lower part is entered: the row of blocks, the restart intervals and the file's rows
    // above it.
    JDIMENSION entryBlockRow = 0;
    std::size_t intervalsBefore = 0;
    unsigned rowsBeforeEntry = 0;
    // The lower part's thread has begun; the upper part gives it up when it has not by the time the
    // upper part reaches the seam, as the machine then had no core for it or the thread lent was busy.
    std::atomic<bool> running{false};
    std::atomic<bool> givenUp{false};
    // The lower part's thread is done with the picture's rows.
    std::atomic<bool> finished{false};
    // Told of the upper part's rows as they come, once it has begun.
    JpegRowListener* listener = nullptr;
    bool listenerBegun = false;
    // With the greyer, the rows up to greyLimit are made grey a band at a time before they are decoded
    // into, by the greyer ahead of the decoder or by the decoder when it catches up: a band is taken
    // by whichever takes nextGreyBand first. The decoder's rows are grey up to greyedRows.
    JDIMENSION greyLimit = 0;
    unsigned greyBandCount = 0;
    std::atomic<unsigned> nextGreyBand{0};
    std::unique_ptr<std::atomic<bool>[]> greyedBands;
    JDIMENSION greyedRows = 0;
    SecondThread greyer;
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
    Session& session = SessionOf(cinfo);
    session.warned = true;
    if (code == JWRN_JPEG_EOF ||
        (code == JWRN_HIT_MARKER && reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == JPEG_EOI))
        session.outOfData = true;
}

void PrintNothing(j_common_ptr) {}

// Called by the library on every call for rows and on every row of blocks it reads ahead of them.
void WatchProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > MaxScans)
        ExitToTrap(cinfo);
    Session& session = SessionOf(cinfo);
    if (session.givenUp)
        ExitToTrap(cinfo);
    if (session.run && session.run->abandoned && session.run->abandoned()) {
        session.abandoned = true;
        ExitToTrap(cinfo);
    }
}

bool IsFourComponent(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

std::uint64_t NextDecodeSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The picture's memory, grey unless its rows are greyed as the decode goes.
void PreparePicture(Session& session, bool greyLater) {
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
        const std::size_t count = static_cast<std::size_t>(size.width) * height;
        if (session.run->buffers)
            picture.pixels = session.run->buffers->TakePixels(count);
        if (greyLater)
            picture.pixels.resize(count);
        else
            picture.pixels.assign(count, MissingRowColour);
        picture.decodeSerial = NextDecodeSerial();
        session.decoded = &picture;
        session.firstRow = reinterpret_cast<std::uint8_t*>(picture.pixels.data());
        session.rowBytes = static_cast<std::size_t>(size.width) * 4;
    } else {
        DecodedBgrPicture& picture = *session.bgrPicture;
        static_cast<DecodedSize&>(picture) = size;
        if (greyLater)
            picture.bytes.resize(picture.RowBytes() * height);
        else
            picture.bytes.assign(picture.RowBytes() * height, MissingRowLevel);
        session.decoded = &picture;
        session.firstRow = picture.bytes.data();
        session.rowBytes = picture.RowBytes();
    }
}

// Rows first to end of the picture in the grey of rows the file does not hold, their padding too.
void GreyRows(Session& session, JDIMENSION first, JDIMENSION end) {
    for (JDIMENSION row = first; row < end; ++row) {
        std::uint8_t* bytes = session.firstRow + row * session.rowBytes;
        if (session.pixelBytes == 4)
            std::fill_n(reinterpret_cast<std::uint32_t*>(bytes), session.cinfo.output_width, MissingRowColour);
        else
            std::fill_n(bytes, session.rowBytes, MissingRowLevel);
    }
}

void GreyBand(Session& session, unsigned band) {
    const JDIMENSION first = band * GreyBandRows;
    GreyRows(session, first, std::min(first + GreyBandRows, session.greyLimit));
    session.greyedBands[band].store(true, std::memory_order_release);
}

// The greyer thread: the bands from the top, for as long as the decoder has not taken them.
void GreyAhead(Session& session) {
    for (;;) {
        const unsigned band = session.nextGreyBand.fetch_add(1);
        if (band >= session.greyBandCount)
            return;
        GreyBand(session, band);
    }
}

// The upper part's rows up to end (within greyLimit) grey before the decoder writes them: a band
// nobody took is greyed here, one the greyer is at is waited for.
void GreyUpTo(Session& session, JDIMENSION end) {
    end = std::min(end, session.greyLimit);
    while (session.greyedRows < end) {
        const unsigned band = session.greyedRows / GreyBandRows;
        unsigned untaken = band;
        if (session.nextGreyBand.compare_exchange_strong(untaken, band + 1))
            GreyBand(session, band);
        else
            while (!session.greyedBands[band].load(std::memory_order_acquire))
                std::this_thread::yield();
        session.greyedRows = std::min((band + 1) * GreyBandRows, session.greyLimit);
    }
}

// The rows up to limit to grey as the decode goes, with the greyer ahead of it when asked for.
void PrepareGreying(Session& session, JDIMENSION limit, bool withGreyer) {
    session.greyLimit = limit;
    session.greyBandCount = (session.greyLimit + GreyBandRows - 1) / GreyBandRows;
    session.greyedBands = std::make_unique<std::atomic<bool>[]>(session.greyBandCount);
    if (withGreyer)
        session.greyer.Start(session.run->lent, [&session] { GreyAhead(session); });
}

// Every row the decoder did not reach grey, the greyer joined.
void FinishGreying(Session& session) {
    GreyUpTo(session, session.greyLimit);
    session.greyer.Finish();
}

// The greyer joined, the rows left as they are: the picture is let go.
void StopGreying(Session& session) {
    session.nextGreyBand = session.greyBandCount;
    session.greyer.Finish();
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

// Pieces of this size are read from a file: a few dozen calls for a camera picture.
constexpr std::size_t FilePieceSize = 256 * 1024;

// The next span, else the file's next piece, else an end of image, as the library's own sources give
// at the end of their bytes.
boolean FillSource(j_decompress_ptr cinfo) {
    static const JOCTET endOfImage[] = {0xFF, JPEG_EOI};
    StreamSource& source = *reinterpret_cast<StreamSource*>(cinfo->src);
    while (source.nextSpan < source.spans.size()) {
        const auto& span = source.spans[source.nextSpan++];
        if (span.second == 0)
            continue;
        source.manager.next_input_byte = span.first;
        source.manager.bytes_in_buffer = span.second;
        return TRUE;
    }
    if (source.file) {
        source.piece.resize(FilePieceSize);
        const std::size_t read = std::fread(source.piece.data(), 1, source.piece.size(), source.file);
        if (read > 0) {
            source.manager.next_input_byte = source.piece.data();
            source.manager.bytes_in_buffer = read;
            return TRUE;
        }
    }
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source.manager.next_input_byte = endOfImage;
    source.manager.bytes_in_buffer = sizeof(endOfImage);
    return TRUE;
}

void SkipSourceBytes(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr& manager = *cinfo->src;
    while (count > 0) {
        if (static_cast<std::size_t>(count) <= manager.bytes_in_buffer) {
            manager.next_input_byte += count;
            manager.bytes_in_buffer -= static_cast<std::size_t>(count);
            return;
        }
        count -= static_cast<long>(manager.bytes_in_buffer);
        manager.bytes_in_buffer = 0;
        FillSource(cinfo);
    }
}

void NothingToDo(j_decompress_ptr) {}

void UseSource(Session& session) {
    StreamSource& source = session.source;
    source.manager.init_source = NothingToDo;
    source.manager.fill_input_buffer = FillSource;
    source.manager.skip_input_data = SkipSourceBytes;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = NothingToDo;
    session.cinfo.src = &source.manager;
}

// The library on the session's bytes, its head read: the caller has set the jump.
void ReadHead(Session& session) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = CoefficientBudget;
    session.progress.progress_monitor = WatchProgress;
    cinfo->progress = &session.progress;
    UseSource(session);
    jpeg_read_header(cinfo, TRUE);
    session.fullWidth = static_cast<int>(cinfo->image_width);
    session.fullHeight = static_cast<int>(cinfo->image_height);
}

void ChooseOutput(Session& session) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    cinfo->scale_num = static_cast<unsigned>(session.scaleEighths);
    cinfo->scale_denom = 8;
    cinfo->out_color_space = IsFourComponent(*cinfo) ? JCS_CMYK : session.pixelBytes == 4 ? JCS_EXT_BGRX : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(cinfo);
    if (IsFourComponent(*cinfo))
        session.cmykRows.resize(static_cast<std::size_t>(cinfo->output_width) * 4 * RowsPerRead);
}

// Where the decoder's row (the i-th of one call for rows) goes: a lower part's context rows and the
// upper part's rows from the seam on are put aside, the others go into the picture.
std::uint8_t* RowTarget(Session& session, JDIMENSION row, JDIMENSION i) {
    if (row < session.contextRows)
        return session.asideRows.data() + i * session.rowBytes;
    if (session.lower && row >= session.seam)
        return session.asideRows.data() + (row - session.seam) * session.rowBytes;
    return session.firstRow + (row + session.rowShift) * session.rowBytes;
}

// Decodes rows until end, or until the data ends for a file decoded as it is read. Rows are asked
// for as one thread decoding the whole picture asks for them, so that a file whose data ends in a
// call gives the same rows whether or not its rows are shared; what that call gives past end is
// put aside.
void ReadRows(Session& session, JDIMENSION end) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    const bool fourComponent = IsFourComponent(*cinfo);
    const std::size_t width = cinfo->output_width;
    while (cinfo->output_scanline < end && (session.readBeforeRows || !session.outOfData)) {
        JSAMPROW rows[RowsPerRead];
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(RowsPerRead, cinfo->output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = fourComponent ? session.cmykRows.data() + i * width * 4 : RowTarget(session, first + i, i);
        // The rows are grey before the library writes them, for a call that gives fewer than asked for.
        GreyUpTo(session, first + count);
        const JDIMENSION read = jpeg_read_scanlines(cinfo, rows, count);
        if (fourComponent)
            for (JDIMENSION i = 0; i < read; ++i)
                CmykRowToPixels(rows[i], RowTarget(session, first + i, i), width, session.pixelBytes,
                                cinfo->saw_Adobe_marker);
        // Rows from the seam on are the lower part's while it decodes them.
        if (session.listenerBegun)
            session.listener->RowsFinal(
                static_cast<int>(std::min(cinfo->output_scanline, session.lower ? session.seam : cinfo->output_height)));
    }
}

void SetUpErrors(Session& session) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    cinfo->err = jpeg_std_error(&session.errors);
    session.errors.error_exit = ExitToTrap;
    session.errors.emit_message = NoteWarning;
    session.errors.output_message = PrintNothing;
    cinfo->client_data = &session;
}

// The lower part's bytes: the entry's head, then the data after its marker, from the same file opened
// again or the same memory.
bool OpenLowerPart(Session& part) {
    StreamSource& source = part.source;
    if (part.path) {
        // Opened again by its name, which another station or Explorer may have given to another file
        // since the upper part opened it: that one's rows would be another picture's.
        part.ownFile = platform::OpenFile(*part.path, "rb");
        if (!part.ownFile || !platform::SameFile(part.ownFile.get(), part.upperFile))
            return false;
        source.file = part.ownFile.get();
    }
    std::size_t position = 0;
    const ReadFileBytes read = [&part, &position](std::uint8_t* buffer, std::size_t size) -> std::size_t {
        if (part.path)
            return std::fread(buffer, 1, size, part.ownFile.get());
        const std::size_t count = std::min(size, part.size - position);
        std::memcpy(buffer, part.data + position, count);
        position += count;
        return count;
    };
    if (!FindRestartEntry(read, part.intervalsBefore, part.rowsBeforeEntry, part.entry))
        return false;
    source.spans.emplace_back(part.entry.head.data(), part.entry.head.size());
    if (part.path)
        source.spans.emplace_back(part.entry.readAhead.data(), part.entry.readAhead.size());
    else
        source.spans.emplace_back(part.data + part.entry.dataOffset, part.size - part.entry.dataOffset);
    return true;
}

// The lower part's thread: its own decoder on the same bytes, entered at a restart marker, decodes the
// rest into the shared picture. Anything but every row, whole
// and from clean data, fails it, and the upper part's decoder then goes on as one thread alone would.
void DecodeLowerRows(Session& part) {
    part.running = true;
    jpeg_decompress_struct* cinfo = &part.cinfo;
    SetUpErrors(part);
    if (setjmp(part.jump)) {
        jpeg_destroy_decompress(cinfo);
        part.failed = true;
        return;
    }
    if (!OpenLowerPart(part)) {
        part.failed = true;
        return;
    }
    ReadHead(part);
    ChooseOutput(part);
    jpeg_start_decompress(cinfo);
    // The file opened again may have been replaced meanwhile: rows of another size or kind would not
    // fit the picture's rows.
    if (cinfo->output_width != part.expectedWidth || cinfo->output_height + part.rowShift != part.expectedHeight ||
        IsFourComponent(*cinfo) != part.expectedFourComponent) {
        jpeg_destroy_decompress(cinfo);
        part.failed = true;
        return;
    }
    part.asideRows.resize(part.rowBytes * RowsPerRead);
    GreyRows(part, part.seam, part.expectedHeight);
    ReadRows(part, cinfo->output_height);
    part.failed = part.outOfData || part.warned || cinfo->output_scanline < cinfo->output_height;
    jpeg_destroy_decompress(cinfo);
}

void DecodeLowerPart(Session& part) {
    DecodeLowerRows(part);
    part.finished = true;
}

// Where the lower part begins: at the start of a row of blocks a restart marker begins. The seam is
// the height itself when the rows stay on one thread.
void ChooseSeam(Session& session) {
    jpeg_decompress_struct& cinfo = session.cinfo;
    session.seam = cinfo.output_height;
    if (session.run->threads < 2 || jpeg_has_multiple_scans(&cinfo) ||
        static_cast<long long>(session.fullWidth) * session.fullHeight < session.run->sharedRowsPixelMinimum)
        return;
    const JDIMENSION blockRows = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
    const JDIMENSION blockRowCount = (cinfo.output_height + blockRows - 1) / blockRows;
    if (cinfo.restart_interval == 0 || cinfo.arith_code || cinfo.comps_in_scan != cinfo.num_components ||
        cinfo.MCU_rows_in_scan != blockRowCount)
        return;
    // The entry lies a row of blocks above the seam: the rows there are decoded again for the
    // smoothing of the rows below them, which reaches up into them. Intervals that end within a row
    // cannot be entered at its start, and only every eighth marker is numbered as a first.
    const std::size_t rowMcus = cinfo.MCUs_per_row;
    const std::size_t interval = cinfo.restart_interval;
    const double halfway = blockRowCount / 2.0;
    double best = RestartSeamSlack * blockRowCount;
    for (JDIMENSION entryRow = 1; entryRow + 1 < blockRowCount; ++entryRow) {
        const std::size_t mcusBefore = static_cast<std::size_t>(entryRow) * rowMcus;
        const double distance = std::abs(entryRow + 1 - halfway);
        if (mcusBefore % interval != 0 || (mcusBefore / interval) % 8 != 0 || distance > best)
            continue;
        best = distance;
        session.entryBlockRow = entryRow;
        session.intervalsBefore = mcusBefore / interval;
        session.rowsBeforeEntry = entryRow * static_cast<unsigned>(cinfo.max_v_samp_factor * DCTSIZE);
        session.seam = (entryRow + 1) * blockRows;
    }
}

void StartLowerPart(Session& session) {
    session.asideRows.resize(session.rowBytes * RowsPerRead);
    session.lower = std::make_unique<Session>();
    Session& part = *session.lower;
    part.data = session.data;
    part.size = session.size;
    part.path = session.path;
    part.upperFile = session.ownFile.get();
    part.scaleEighths = session.scaleEighths;
    part.run = session.run;
    part.firstRow = session.firstRow;
    part.rowBytes = session.rowBytes;
    part.pixelBytes = session.pixelBytes;
    part.seam = session.seam;
    part.intervalsBefore = session.intervalsBefore;
    part.rowsBeforeEntry = session.rowsBeforeEntry;
    const JDIMENSION blockRows =
        static_cast<JDIMENSION>(session.cinfo.max_v_samp_factor * session.cinfo.min_DCT_scaled_size);
    part.rowShift = session.entryBlockRow * blockRows;
    part.contextRows = blockRows;
    part.expectedWidth = session.cinfo.output_width;
    part.expectedHeight = session.cinfo.output_height;
    part.expectedFourComponent = IsFourComponent(session.cinfo);
    session.lowerThread.Start(session.run->lent, [&part] { DecodeLowerPart(part); });
}

// Waits for the lower part; true when it gave all its rows. A lower part whose thread has not begun
// by now is given up: the upper part goes on alone sooner than it would wait. Rows it left or wrote
// in vain are grey again, as one thread leaves the rows it did not reach.
bool FinishLowerPart(Session& session, bool keepRows) {
    if (!session.lower)
        return false;
    if (!session.lower->running)
        session.lower->givenUp = true;
    // Waiting, the calling thread's core is free for work on the rows above the seam.
    if (keepRows && session.listenerBegun && !session.lower->givenUp)
        while (!session.lower->finished && session.listener->WorkWhileWaiting()) {
        }
    session.lowerThread.Finish();
    // Lent work withdrawn before it began never finished.
    const bool whole = keepRows && session.lower->finished && !session.lower->failed;
    if (whole && session.run->sharing)
        session.run->sharing->lowerRows = static_cast<int>(session.cinfo.output_height - session.seam);
    session.lower.reset();
    if (whole || !session.decoded)
        return whole;
    // The rows the upper part's last call gave past the seam are its own again.
    GreyRows(session, session.seam, session.cinfo.output_height);
    for (JDIMENSION row = session.seam; row < session.cinfo.output_scanline; ++row)
        std::copy_n(session.asideRows.data() + (row - session.seam) * session.rowBytes, session.rowBytes,
                    session.firstRow + row * session.rowBytes);
    return false;
}

// Tells the listener the decode is over; every row is final when the picture is kept.
void EndRows(Session& session, bool kept) {
    if (!session.listenerBegun)
        return;
    if (kept)
        session.listener->RowsFinal(session.decoded->height);
    session.listener->End(kept);
    session.listenerBegun = false;
}

// The only function of the calling thread that calls the library: its errors jump back to the
// setjmp here. It holds no object with a destructor, and what it calls of ours returns before the
// library runs again.
int RunLibjpeg(Session& session) {
    jpeg_decompress_struct* cinfo = &session.cinfo;
    SetUpErrors(session);
    if (setjmp(session.jump)) {
        // Data that breaks after rows were shown leaves those rows, as a file cut short does.
        const bool rowsShown = cinfo->output_scanline > 0;
        FinishLowerPart(session, false);
        jpeg_destroy_decompress(cinfo);
        const bool kept = rowsShown && !session.abandoned;
        if (kept)
            FinishGreying(session);
        else
            StopGreying(session);
        EndRows(session, kept);
        if (session.abandoned)
            return JpegDecodeAbandoned;
        if (!rowsShown)
            return JpegDecodeRefused;
        session.decoded->complete = false;
        return JpegDecodeOk;
    }
    ReadHead(session);
    if (session.chooseScale)
        session.scaleEighths = std::clamp((*session.chooseScale)(session.fullWidth, session.fullHeight), 1, 8);
    if (session.scaleEighths == 0) {
        jpeg_destroy_decompress(cinfo);
        return JpegDecodeOk;
    }
    ChooseOutput(session);
    if (static_cast<long long>(cinfo->output_width) * cinfo->output_height > session.maxPixels) {
        jpeg_destroy_decompress(cinfo);
        return JpegDecodeTooLarge;
    }
    // A progressive file is read whole here, within the coefficient budget, before the picture
    // takes its memory.
    jpeg_start_decompress(cinfo);
    ChooseSeam(session);
    const bool shared = session.seam < cinfo->output_height;
    // A decode that keeps to one of the two cores it was given has the greyer on the other.
    const bool greyAhead = session.run->threads >= 2 && !shared &&
                           static_cast<long long>(cinfo->output_width) * cinfo->output_height >=
                               session.run->greyAheadPixelMinimum;
    PreparePicture(session, greyAhead || shared);
    session.readBeforeRows = session.outOfData;
    if (greyAhead || shared)
        PrepareGreying(session, session.seam, greyAhead);
    if (session.picture && session.run->rows) {
        session.listener = session.run->rows;
        session.listener->Begin(*session.picture, shared);
        session.listenerBegun = true;
    }
    if (shared) {
        StartLowerPart(session);
        GreyUpTo(session, session.seam);
    }
    ReadRows(session, session.seam);
    if (!FinishLowerPart(session, !session.outOfData && !session.warned))
        ReadRows(session, cinfo->output_height);
    session.decoded->complete = !session.outOfData;
    jpeg_destroy_decompress(cinfo);
    FinishGreying(session);
    EndRows(session, true);
    return JpegDecodeOk;
}

bool StartsWithSoi(const std::uint8_t* data, std::size_t size) {
    return size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

// Where a decode reads: bytes in memory, or a file by its path.
struct Input {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    const std::string* path = nullptr;
};

// Runs the library on input for session, which is set up for what it fills and its scale.
int Decode(Session& session, const Input& input, long long maxPixels, const JpegDecodeRun& run) {
    StreamSource& source = session.source;
    session.run = &run;
    if (input.path) {
        session.ownFile = platform::OpenFile(*input.path, "rb");
        if (!session.ownFile)
            return JpegDecodeUnreadable;
        // The first piece tells a file that is no JPEG apart before the library sees it.
        source.piece.resize(FilePieceSize);
        const std::size_t read = std::fread(source.piece.data(), 1, source.piece.size(), session.ownFile.get());
        if (std::ferror(session.ownFile.get()))
            return JpegDecodeUnreadable;
        if (!StartsWithSoi(source.piece.data(), read))
            return JpegDecodeNotJpeg;
        source.spans.emplace_back(source.piece.data(), read);
        source.file = session.ownFile.get();
        session.path = input.path;
    } else {
        if (!StartsWithSoi(input.data, input.size))
            return JpegDecodeNotJpeg;
        source.spans.emplace_back(input.data, input.size);
        session.data = input.data;
        session.size = input.size;
    }
    session.maxPixels = maxPixels;
    return RunLibjpeg(session);
}

int ReadSize(const Input& input, int& width, int& height) {
    Session session;
    const int result = Decode(session, input, 0, JpegDecodeRun());
    if (result != JpegDecodeOk)
        return result;
    width = session.fullWidth;
    height = session.fullHeight;
    return JpegDecodeOk;
}

// Empties picture, its pixels given to run's buffers when it has them.
void EmptyPicture(DecodedPicture& picture, const JpegDecodeRun& run) {
    if (run.buffers)
        run.buffers->GivePixels(std::move(picture.pixels));
    picture = DecodedPicture();
}

// At scaleEighths, or at the scale chooseScale gives when it is not null.
int DecodeShown(const Input& input, int scaleEighths, const JpegScaleChoice* chooseScale, long long maxPixels,
                DecodedPicture& picture, const JpegDecodeRun& run) {
    EmptyPicture(picture, run);
    Session session;
    session.picture = &picture;
    session.scaleEighths = std::clamp(scaleEighths, 1, 8);
    session.chooseScale = chooseScale;
    const int result = Decode(session, input, maxPixels, run);
    if (result != JpegDecodeOk)
        EmptyPicture(picture, run);
    return result;
}

int DecodeFull(const Input& input, long long maxPixels, DecodedBgrPicture& picture) {
    picture = DecodedBgrPicture();
    Session session;
    session.bgrPicture = &picture;
    session.pixelBytes = 3;
    session.scaleEighths = 8;
    const JpegDecodeRun run;
    const int result = Decode(session, input, maxPixels, run);
    if (result != JpegDecodeOk)
        picture = DecodedBgrPicture();
    return result;
}

} // namespace

int ReadJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    return ReadSize({data, size, nullptr}, width, height);
}

int ReadJpegFileSize(const std::string& path, int& width, int& height) {
    return ReadSize({nullptr, 0, &path}, width, height);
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
    return DecodeShown({data, size, nullptr}, scaleEighths, nullptr, maxPixels, picture, run);
}

int DecodeJpegFile(const std::string& path, int scaleEighths, long long maxPixels, DecodedPicture& picture,
                   const JpegDecodeRun& run) {
    return DecodeShown({nullptr, 0, &path}, scaleEighths, nullptr, maxPixels, picture, run);
}

int DecodeJpegAtChosenScale(const std::uint8_t* data, std::size_t size, const JpegScaleChoice& chooseScale,
                            long long maxPixels, DecodedPicture& picture, const JpegDecodeRun& run) {
    return DecodeShown({data, size, nullptr}, 8, &chooseScale, maxPixels, picture, run);
}

int DecodeJpegFileAtChosenScale(const std::string& path, const JpegScaleChoice& chooseScale, long long maxPixels,
                                DecodedPicture& picture, const JpegDecodeRun& run) {
    return DecodeShown({nullptr, 0, &path}, 8, &chooseScale, maxPixels, picture, run);
}

int DecodeJpegInFullBgr(const std::uint8_t* data, std::size_t size, long long maxPixels, DecodedBgrPicture& picture) {
    return DecodeFull({data, size, nullptr}, maxPixels, picture);
}

int DecodeJpegFileInFullBgr(const std::string& path, long long maxPixels, DecodedBgrPicture& picture) {
    return DecodeFull({nullptr, 0, &path}, maxPixels, picture);
}
