// What the kit and its decoding helper process, pictavo-decode, say to each other.
//
// The helper is a server started once per program: it listens on a control socket for
// requests, each carrying three descriptors, and gives each request to a short-lived,
// sandboxed child of its own. The child reads the encoded picture from the request's input,
// a read-only descriptor of the picture's file (or of a memfd holding its bytes), from its
// start; writes the pixels into the request's memfd (rows of 4-byte blue, green, red, alpha
// pixels, as the picture stores them); and ends by writing one result record to the
// request's result pipe and closing it. The program trusts nothing in a result before
// ParseResult has checked it.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "Errors.h"
#include "SupportDefs.h"

namespace decode_protocol {

// The descriptors of a request, in the order they travel with it, and where the child
// finds them.
enum RequestDescriptor { kInput = 0, kResult = 1, kPixels = 2, kDescriptorCount = 3 };
inline constexpr int kChildInputFd = 0;
inline constexpr int kChildResultFd = 1;
inline constexpr int kChildPixelsFd = 3;
// The control socket's descriptor in the server, and in a child until it has its request.
inline constexpr int kServerControlFd = 3;
// Where a child keeps its socket to the server until it has told it of its request.
inline constexpr int kChildReportFd = 4;

inline constexpr uint32 kRequestMagic = 'pdRQ';
inline constexpr uint32 kResultMagic = 'pdRS';
inline constexpr size_t kFormatNameSize = 32;

// The limits one child decodes under.
struct Limits {
    // The child's address space (RLIMIT_AS): it bounds everything the loaders allocate.
    uint64 addressSpaceBytes = uint64(2) << 30;
    uint32 cpuSeconds = 10;
    // The server kills a child still running after this long.
    uint32 wallMilliseconds = 15000;
    // Encoded pictures longer than this are refused: the loaders keep the whole file in
    // memory next to the decoded pixels.
    uint64 maxEncodedBytes = uint64(256) << 20;
};

struct Request {
    uint32 magic = kRequestMagic;
    char format[kFormatNameSize] = {};  // GdkPixbuf's name of the loader, NUL-terminated
    uint64 maxPixels = 0;
    Limits limits;
};

enum class PixelLayout : uint32 { Opaque = 1, Translucent = 2 };

// The EXIF orientations a result may give: upright, and the seven ways of turning and
// mirroring.
inline constexpr uint32 kUpright = 1;
inline constexpr uint32 kLastOrientation = 8;

struct Result {
    uint32 magic = kResultMagic;
    int32 status = B_ERROR;
    uint32 width = 0;
    uint32 height = 0;
    uint32 bytesPerRow = 0;
    PixelLayout layout = PixelLayout::Opaque;
    // How the stored rows are seen upright, as an EXIF orientation (1 to 8): the program
    // turns them while it copies them, so that neither side holds a turned second copy.
    uint32 orientation = kUpright;
};

// The longest side a picture may have, as the kit's bitmaps allow.
inline constexpr uint32 kMaxSide = uint32(1) << 20;

// Whether a width × height picture has at most `maxPixels` pixels.
inline bool FitsPixels(uint64 width, uint64 height, uint64 maxPixels) {
    return width <= maxPixels && (width == 0 || height <= maxPixels / width);
}

// Whether a width × height picture can be a bitmap within `maxPixels`: not empty, no side
// past kMaxSide.
inline bool FitsBitmap(uint64 width, uint64 height, uint64 maxPixels) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           FitsPixels(width, height, maxPixels);
}

// Whether `request` is one the server can act on: the right magic and a terminated, known
// length of format name.
bool IsWellFormed(const Request& request);

// The record of a successful decoding: rows of `width` 4-byte pixels, packed, stored as
// `orientation` says.
Result SuccessResult(uint32 width, uint32 height, PixelLayout layout = PixelLayout::Opaque,
                     uint32 orientation = kUpright);

// Sends one request with its kDescriptorCount descriptors, without waiting for room:
// 0 once sent, else the errno of the failure (EAGAIN when the socket is full).
int SendRequest(int socket, const Request& request, const int descriptors[]);

// Receives one request from the control socket, with up to kDescriptorCount descriptors
// (close-on-exec; any beyond are closed). Returns the size of the record received, which
// fills `request` only when it is exactly a Request; 0 once the socket is closed.
ssize_t ReceiveRequest(int control, Request* request, int descriptors[], int* count);

// Checks the `size` bytes a child left on its result pipe. A success must be one record
// of pixels 4 bytes wide, rows packed, within `maxPixels` and kMaxSide, whose rows fit in
// the `pixelBytes` of the memfd, with an orientation from 1 to 8. Failures pass on
// B_NO_MEMORY, B_NO_TRANSLATOR and B_ILLEGAL_DATA; anything else, a short or overlong record
// included, is B_ILLEGAL_DATA.
status_t ParseResult(const void* bytes, size_t size, uint64 pixelBytes, uint64 maxPixels,
                     Result* result);

}  // namespace decode_protocol
