#include "JpegTranslator.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>

#include "DecodeStop.h"
#include "JpegFileSource.h"
#include "JpegHeader.h"
#include "Orientation.h"

namespace {

// Compressed data beyond this much per pixel, plus room for metadata, is not a picture of
// the size its header gives but padding meant to make the reader allocate.
constexpr uint64 kMaxCompressedBytesPerPixel = 4;
constexpr uint64 kMaxMetadataBytes = 16u << 20;

// A file far smaller than its frame needs would be decoded into a picture grey for most of
// its height, after the whole of it had been allocated: it is refused before that.
status_t CheckFileSize(off_t size, const JpegHeader& header) {
    const uint64 pixels = uint64(header.width) * header.height;
    if (uint64(size) > pixels * kMaxCompressedBytesPerPixel + kMaxMetadataBytes)
        return B_NO_MEMORY;
    if (uint64(size) < uint64(header.scanStart) + MinimumScanBytes(header))
        return B_ILLEGAL_DATA;
    return B_OK;
}

// libjpeg's errors come back through a jump to the call that met them. Its warnings are
// seen one and all: those that say the data ended before the picture did are noted, since
// such a picture is grey below the end; others (a damaged code, stray bytes between
// segments) are ones viewers show the picture despite.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool endedEarly = false;
    bool stopped = false;

    // What a jump back means.
    status_t Failure() const { return stopped ? B_INTERRUPTED : B_ILLEGAL_DATA; }
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void NoteMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;  // a trace message
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    errors->manager.num_warnings++;
    const int code = errors->manager.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        errors->endedEarly = true;
}

// Each scan of a progressive picture passes over all of its coefficients, so a file of
// endless scans costs minutes in a few megabytes; past this many (TurboJPEG's limit) the
// decoding ends as an error would. libjpeg looks in between scans and bands of rows, where a
// decoding asked to stop ends too.
constexpr int kMostScans = 500;

void WatchProgress(j_common_ptr info) {
    if (DecodeStop::Requested()) {
        reinterpret_cast<ErrorManager*>(info->err)->stopped = true;
        JumpBack(info);
    }
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMostScans)
        JumpBack(info);
}

// a × b / 255, rounded, for 8-bit a and b.
uint8 Multiply(uint32 a, uint32 b) {
    const uint32 product = a * b + 128;
    return uint8((product + (product >> 8)) >> 8);
}

// libjpeg leaves CMYK pixels as stored, four bytes as the bitmap's own are. Each becomes
// blue, green, red and opaque alpha in its place: what the inks leave of white, (1 - ink)
// × (1 - black) for each colour. CMYK JPEGs store 1 - ink, inverted, as Adobe's programs
// write them and as other viewers read every one of them.
void ConvertCmyk(uint8** rows, int32 count, int32 width) {
    for (int32 y = 0; y < count; y++) {
        uint8* pixel = rows[y];
        for (int32 x = 0; x < width; x++, pixel += 4) {
            const uint8 cyan = pixel[0], magenta = pixel[1], yellow = pixel[2], black = pixel[3];
            pixel[0] = Multiply(yellow, black);
            pixel[1] = Multiply(magenta, black);
            pixel[2] = Multiply(cyan, black);
            pixel[3] = 255;
        }
    }
}

// The largest of libjpeg's reductions 1/2, 1/4 and 1/8 that still gives at least
// width x height pixels of a frameWidth x frameHeight frame; 1 when none does, or when no
// size is asked for.
uint32 ReductionCovering(uint32 frameWidth, uint32 frameHeight, int32 width, int32 height) {
    if (width <= 0 || height <= 0)
        return 1;
    for (uint32 reduction = 8; reduction > 1; reduction /= 2) {
        const uint32 reducedWidth = (frameWidth + reduction - 1) / reduction;
        const uint32 reducedHeight = (frameHeight + reduction - 1) / reduction;
        if (int64(reducedWidth) >= width && int64(reducedHeight) >= height)
            return reduction;
    }
    return 1;
}

// One decoding through libjpeg's scan-line interface, which hands out a few rows at a time
// and can decode at a fraction of the picture's size. Every call into libjpeg is made in a
// method that sets the jump point itself and holds no object with a destructor, so an error
// never jumps across C++ frames that need unwinding.
class JpegDecoding {
public:
    explicit JpegDecoding(JpegFileSource& givenSource) : source(givenSource) {}
    ~JpegDecoding() {
        if (created)
            jpeg_destroy_decompress(&info);
    }
    JpegDecoding(const JpegDecoding&) = delete;
    JpegDecoding& operator=(const JpegDecoding&) = delete;

    // Reads the frame: its size, and the colours it holds.
    status_t ReadHeader();
    uint32 FrameWidth() const { return info.image_width; }
    uint32 FrameHeight() const { return info.image_height; }

    // Starts decoding at 1 / `reduction` of the frame's size (1, 2, 4 or 8).
    status_t Start(uint32 reduction);
    int32 Width() const { return int32(info.output_width); }
    int32 Height() const { return int32(info.output_height); }

    // Decodes every row into `rows` and reads to the end of the data.
    status_t ReadRows(UprightRows& rows);

private:
    bool IsCmyk() const {
        return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    }

    // What a jump back means: the file could not be read, or as the error manager says.
    status_t Failure() const {
        return source.ReadStatus() != B_OK ? source.ReadStatus() : errors.Failure();
    }

    JpegFileSource& source;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    bool created = false;
};

status_t JpegDecoding::ReadHeader() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    errors.manager.emit_message = NoteMessage;
    if (setjmp(errors.jump) != 0)
        return Failure();
    jpeg_create_decompress(&info);
    created = true;
    progress.progress_monitor = WatchProgress;
    info.progress = &progress;
    source.Attach(&info);
    jpeg_read_header(&info, TRUE);
    return B_OK;
}

status_t JpegDecoding::Start(uint32 reduction) {
    if (setjmp(errors.jump) != 0)
        return Failure();
    info.out_color_space = IsCmyk() ? JCS_CMYK : JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = reduction;
    jpeg_start_decompress(&info);
    return B_OK;
}

status_t JpegDecoding::ReadRows(UprightRows& rows) {
    if (setjmp(errors.jump) != 0)
        return Failure();
    while (info.output_scanline < info.output_height) {
        int32 count = 0;
        uint8** band = rows.NextRows(&count);
        for (int32 read = 0; read < count;) {
            const JDIMENSION got = jpeg_read_scanlines(&info, band + read, JDIMENSION(count - read));
            if (got == 0)
                return B_ILLEGAL_DATA;
            read += int32(got);
        }
        if (IsCmyk())
            ConvertCmyk(band, count, Width());
        rows.RowsDone(count);
    }
    jpeg_finish_decompress(&info);
    return errors.endedEarly ? B_ILLEGAL_DATA : B_OK;
}

// Decodes the whole stream, upright, at the largest reduction that still covers
// coverWidth x coverHeight, reading it a block at a time.
status_t DecodeUpright(BPositionIO* source, const JpegHeader& header, uint64 maxPixels,
                       int32 coverWidth, int32 coverHeight, std::unique_ptr<BBitmap>* bitmap) {
    off_t size = 0;
    status_t status = source->GetSize(&size);
    if (status != B_OK || (status = CheckFileSize(size, header)) != B_OK)
        return status;
    JpegFileSource compressed(source, size);
    if ((status = compressed.InitCheck()) != B_OK)
        return status;
    JpegDecoding decoding(compressed);
    if ((status = decoding.ReadHeader()) != B_OK)
        return status;
    // The decoder's own reading of the frame is what gets allocated; check it too.
    if (!FitsPixelLimit(decoding.FrameWidth(), decoding.FrameHeight(), maxPixels))
        return B_NO_MEMORY;
    const ImageOrientation orientation =
        OrientationFromExif(header.exif.data(), header.exif.size());
    const bool swaps = SwapsAxes(orientation);
    const uint32 reduction =
        ReductionCovering(decoding.FrameWidth(), decoding.FrameHeight(),
                          swaps ? coverHeight : coverWidth, swaps ? coverWidth : coverHeight);
    if ((status = decoding.Start(reduction)) != B_OK)
        return status;
    const int32 width = swaps ? decoding.Height() : decoding.Width();
    const int32 height = swaps ? decoding.Width() : decoding.Height();
    auto decoded = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1),
                                             B_BITMAP_NO_CLEAR, B_RGB32);
    if (decoded->InitCheck() != B_OK)
        return decoded->InitCheck();
    UprightRows rows(decoded.get(), decoding.Width(), decoding.Height(), orientation);
    if ((status = rows.InitCheck()) != B_OK || (status = decoding.ReadRows(rows)) != B_OK)
        return status;
    *bitmap = std::move(decoded);
    return B_OK;
}

}  // namespace

int32 JpegTranslator::Recognize(const uint8* header, size_t length) const {
    return length >= 3 && header[0] == 0xff && header[1] == 0xd8 && header[2] == 0xff ? 100 : 0;
}

status_t JpegTranslator::Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const {
    return DecodeCovering(source, maxPixels, 0, 0, outBitmap);
}

status_t JpegTranslator::DecodeCovering(BPositionIO* source, uint64 maxPixels, int32 coverWidth,
                                        int32 coverHeight, BBitmap** outBitmap) const {
    JpegHeader header;
    status_t status = ReadJpegHeader(source, &header);
    if (status != B_OK)
        return status;
    if (!FitsPixelLimit(header.width, header.height, maxPixels))
        return B_NO_MEMORY;
    std::unique_ptr<BBitmap> bitmap;
    status = DecodeUpright(source, header, maxPixels, coverWidth, coverHeight, &bitmap);
    if (status == B_OK)
        *outBitmap = bitmap.release();
    return status;
}
