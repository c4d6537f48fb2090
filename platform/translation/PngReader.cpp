#include "PngReader.h"

#include <cstring>
#include <memory>
#include <new>

#include "Bitmap.h"
#include "DecodeStop.h"

namespace {

// Called by libpng after each row it has read: a decoding asked to stop ends there as an
// error would, and its jump back says why.
void StopWhenAsked(png_structp png, png_uint_32, int) {
    if (DecodeStop::Requested())
        png_error(png, "asked to stop");
}

// What a jump back to a reading call means.
status_t Failure() {
    return DecodeStop::Requested() ? B_INTERRUPTED : B_ILLEGAL_DATA;
}

// The chunks a picture needs besides IHDR, PLTE, tRNS, IDAT and IEND, which libpng always
// reads: eXIf for the orientation. Its name and a terminating zero, as libpng lists chunks.
constexpr png_byte kKeptChunks[] = {'e', 'X', 'I', 'f', 0};
// What a kept chunk may cost; longer ones are skipped. Orientation data is a few bytes
// within EXIF blocks that JPEG holds to 64 KB.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 20;
// libpng stores two kept chunks fewer than its cache's size: this one keeps the first eXIf,
// the one that counts.
constexpr png_uint_32 kChunkCache = 3;
// Walking the chunks reads their headers in blocks this large and jumps over the rest.
constexpr size_t kChunkWalkBlock = 4096;
constexpr size_t kPngSignatureBytes = 8;
constexpr int kAdam7Passes = 7;

uint32 BigEndian32(const uint8* bytes) {
    return uint32(bytes[0]) << 24 | uint32(bytes[1]) << 16 | uint32(bytes[2]) << 8 | bytes[3];
}

bool IsChunk(const uint8* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

// Runs inside libpng; png_error leaves through the jump point of the reader method that
// called into libpng, and nothing here needs unwinding.
void PngReader::ReadCallback(png_structp png, png_bytep out, size_t size) {
    auto* input = static_cast<BufferedReader*>(png_get_io_ptr(png));
    if (!input->Read(out, size))
        png_error(png, "the data ends early");
}

PngReader::PngReader(BPositionIO* givenSource) : source(givenSource), input(givenSource) {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png != nullptr)
        info = png_create_info_struct(png);
    if (info != nullptr)
        png_set_read_fn(png, &input, ReadCallback);
}

PngReader::~PngReader() {
    if (png != nullptr)
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
}

// Every ancillary chunk but eXIf (text, colour profiles, palettes of suggestions...) is
// skipped unread: libpng would otherwise allocate whatever length such a chunk declares.
// eXIf is read as a chunk libpng does not know, which holds it to kMaxChunkBytes.
void PngReader::SetLimits() {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, kKeptChunks, 1);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kChunkCache);
    png_set_user_limits(png, BBitmap::kMaxSide, BBitmap::kMaxSide);
}

status_t PngReader::ReadInfo() {
    if (info == nullptr)
        return B_NO_MEMORY;
    if (setjmp(png_jmpbuf(png)))
        return B_ILLEGAL_DATA;
    SetLimits();
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    hasAlpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    return B_OK;
}

status_t PngReader::UseBgraLayout() {
    if (setjmp(png_jmpbuf(png)))
        return B_ILLEGAL_DATA;
    const int colorType = png_get_color_type(png, info);
    // Palettes, grey below 8 bits and a transparent colour all become 8-bit channels.
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    if (!hasAlpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // No interlace handling: ReadPasses places each pass's pixels itself.
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(width) * 4 ? B_OK : B_ILLEGAL_DATA;
}

ImageOrientation PngReader::Orientation() const {
    size_t length = 0;
    if (const uint8* exif = ExifBeforeImageData(&length); exif != nullptr)
        return OrientationFromExif(exif, length);
    const std::vector<uint8> late = ExifAfterImageData();
    return OrientationFromExif(late.data(), late.size());
}

status_t PngReader::ReadBands(UprightRows& upright) {
    if (interlaced)
        return B_BAD_VALUE;
    if (setjmp(png_jmpbuf(png)))
        return Failure();
    png_set_read_status_fn(png, StopWhenAsked);
    int32 count = 0;
    for (uint8** band = upright.NextRows(&count); count > 0; band = upright.NextRows(&count)) {
        png_read_rows(png, band, nullptr, png_uint_32(count));
        upright.RowsDone(count);
    }
    png_read_end(png, info);
    return B_OK;
}

status_t PngReader::ReadPasses(UprightPlaces& places) {
    if (!interlaced)
        return B_BAD_VALUE;
    std::unique_ptr<uint32[]> row(new (std::nothrow) uint32[width]);
    if (row == nullptr)
        return B_NO_MEMORY;
    return ReadPassRows(places, row.get());
}

// libpng leaves out a pass that has no pixels in a small picture, and so does this.
status_t PngReader::ReadPassRows(UprightPlaces& places, uint32* row) {
    if (setjmp(png_jmpbuf(png)))
        return Failure();
    png_set_read_status_fn(png, StopWhenAsked);
    for (int pass = 0; pass < kAdam7Passes; pass++) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0)
            continue;
        for (png_uint_32 y = 0; y < rows; y++) {
            png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
            places.PlaceRow(row, int32(columns), int32(PNG_PASS_START_COL(pass)),
                            int32(PNG_PASS_COL_OFFSET(pass)),
                            int32(PNG_ROW_FROM_PASS_ROW(y, pass)));
        }
    }
    png_read_end(png, info);
    return B_OK;
}

// The first eXIf after an IDAT chunk; an eXIf before the image data that libpng did not
// keep (too long) is not taken either.
std::vector<uint8> PngReader::ExifAfterImageData() const {
    BufferedReader chunks(source, off_t(kPngSignatureBytes), kChunkWalkBlock);
    bool pastImageData = false;
    for (;;) {
        uint8 header[8];
        if (!chunks.Read(header, sizeof(header)))
            return {};
        const uint32 length = BigEndian32(header);
        const uint8* type = header + 4;
        if (length > PNG_UINT_31_MAX || IsChunk(type, "IEND"))
            return {};
        if (IsChunk(type, "IDAT")) {
            pastImageData = true;
        } else if (pastImageData && IsChunk(type, "eXIf") && length <= kMaxChunkBytes) {
            std::vector<uint8> exif(length);
            return chunks.Read(exif.data(), exif.size()) ? exif : std::vector<uint8>();
        }
        chunks.Skip(uint64(length) + 4);  // the data and its CRC
    }
}

const uint8* PngReader::ExifBeforeImageData(size_t* length) const {
    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    for (int i = 0; i < count; i++) {
        if (std::memcmp(chunks[i].name, kKeptChunks, 4) == 0 && chunks[i].data != nullptr) {
            *length = chunks[i].size;
            return chunks[i].data;
        }
    }
    *length = 0;
    return nullptr;
}
