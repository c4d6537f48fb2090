/*
 * Carries a request with its descriptors over a Unix socket and checks the messages on both ends.
 * SendRequest attaches the descriptors to the request as SCM_RIGHTS data, and ReceiveRequest
 * collects them again with the raw bytes. IsWellFormed then vets the contents, which
 * ReceiveRequest does not look at. In the other direction SuccessResult fills in a reply, and
 * ParseResult accepts one only if its size, magic, status and pixel layout all hold up.
 */
#include "DecodeProtocol.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace decode_protocol {

namespace {

// Any status outside these three, whatever its value, becomes B_ILLEGAL_DATA, so a reply cannot
// bring arbitrary codes to the caller.
status_t PassedOnFailure(int32 status) {
    switch (status) {
        case B_NO_MEMORY:
        case B_NO_TRANSLATOR:
        case B_ILLEGAL_DATA:
            return status_t(status);
        default:
            return B_ILLEGAL_DATA;
    }
}

bool HasUsableLayout(const Result& result, uint64 pixelBytes, uint64 maxPixels) {
    if (!FitsBitmap(result.width, result.height, maxPixels))
        return false;
    if (result.layout != PixelLayout::Opaque && result.layout != PixelLayout::Translucent)
        return false;
    if (result.orientation < kUpright || result.orientation > kLastOrientation)
        return false;
    // Rows must be packed at four bytes a pixel: 100 × 50 pixels need bytesPerRow 400 and at least
    // 20000 pixel bytes. The products are taken in 64 bits so that they cannot wrap at 32.
    return uint64(result.bytesPerRow) == uint64(result.width) * 4 &&
           uint64(result.bytesPerRow) * result.height <= pixelBytes;
}

}  // namespace

bool IsWellFormed(const Request& request) {
    return request.magic == kRequestMagic &&
           std::memchr(request.format, '\0', sizeof(request.format)) != nullptr &&
           request.format[0] != '\0';
}

status_t ParseResult(const void* bytes, size_t size, uint64 pixelBytes, uint64 maxPixels,
                     Result* result) {
    if (size != sizeof(Result))
        return B_ILLEGAL_DATA;
    // `result` is overwritten before the checks, so its fields count only when B_OK is returned.
    std::memcpy(result, bytes, sizeof(Result));
    if (result->magic != kResultMagic)
        return B_ILLEGAL_DATA;
    if (result->status != B_OK)
        return PassedOnFailure(result->status);
    return HasUsableLayout(*result, pixelBytes, maxPixels) ? B_OK : B_ILLEGAL_DATA;
}

int SendRequest(int socket, const Request& request, const int descriptors[]) {
    alignas(struct cmsghdr) char ancillary[CMSG_SPACE(sizeof(int) * kDescriptorCount)] = {};
    struct iovec vector = {const_cast<Request*>(&request), sizeof(request)};
    struct msghdr message = {};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = ancillary;
    message.msg_controllen = sizeof(ancillary);
    struct cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int) * kDescriptorCount);
    std::memcpy(CMSG_DATA(header), descriptors, sizeof(int) * kDescriptorCount);
    return sendmsg(socket, &message, MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(sizeof(request))
               ? 0
               : errno;
}

ssize_t ReceiveRequest(int control, Request* request, int descriptors[], int* count) {
    // The spare byte exposes an overlong message: its size comes back as sizeof(Request) + 1
    // instead of being cut to a perfect fit.
    char bytes[sizeof(Request) + 1];
    alignas(struct cmsghdr) char ancillary[CMSG_SPACE(sizeof(int) * kDescriptorCount)];
    struct iovec vector = {bytes, sizeof(bytes)};
    struct msghdr message = {};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = ancillary;
    message.msg_controllen = sizeof(ancillary);
    const ssize_t size = recvmsg(control, &message, MSG_CMSG_CLOEXEC);
    *count = 0;
    if (size < 0)
        return size;
    for (struct cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t carried = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < carried; i++) {
            int descriptor;
            std::memcpy(&descriptor, CMSG_DATA(header) + i * sizeof(int), sizeof(int));
            // Alignment padding in the control buffer can let in more descriptors than asked for;
            // the surplus is closed here so that it does not leak.
            if (*count < kDescriptorCount)
                descriptors[(*count)++] = descriptor;
            else
                close(descriptor);
        }
    }
    // With any other size `request` stays untouched, yet the descriptors counted in `*count` are
    // open and the caller's to close.
    if (size_t(size) == sizeof(Request))
        std::memcpy(request, bytes, sizeof(Request));
    return size;
}

Result SuccessResult(uint32 width, uint32 height, PixelLayout layout, uint32 orientation) {
    Result result;
    result.status = B_OK;
    result.width = width;
    result.height = height;
    result.bytesPerRow = width * 4;
    result.layout = layout;
    result.orientation = orientation;
    return result;
}

}  // namespace decode_protocol
