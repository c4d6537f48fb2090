#include "JpegHeader.h"

#include <cstring>

namespace {

constexpr uint8 kMarkerPrefix = 0xff;
constexpr uint8 kStartOfImage = 0xd8;
constexpr uint8 kEndOfImage = 0xd9;
constexpr uint8 kStartOfScan = 0xda;
constexpr uint8 kApp1 = 0xe1;
constexpr uint8 kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};

bool ReadExactly(BPositionIO* source, off_t position, void* buffer, size_t size) {
    return source->ReadAt(position, buffer, size) == ssize_t(size);
}

// Markers without a length field.
bool IsStandalone(uint8 marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// SOF0 to SOF15, less DHT, JPG and DAC, which share the range.
bool IsStartOfFrame(uint8 marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

uint16 Big16(const uint8* bytes) {
    return uint16(bytes[0] << 8 | bytes[1]);
}

// Reads the next marker at `*position`, skipping fill bytes, and moves past it.
bool ReadMarker(BPositionIO* source, off_t* position, uint8* marker) {
    uint8 byte;
    if (!ReadExactly(source, *position, &byte, 1) || byte != kMarkerPrefix)
        return false;
    do {
        ++*position;
        if (!ReadExactly(source, *position, &byte, 1))
            return false;
    } while (byte == kMarkerPrefix);
    ++*position;
    *marker = byte;
    return true;
}

status_t ReadFrameSize(BPositionIO* source, off_t payload, uint16 length, JpegHeader* header) {
    uint8 frame[5];
    if (length < 2 + sizeof(frame) || !ReadExactly(source, payload, frame, sizeof(frame)))
        return B_ILLEGAL_DATA;
    header->height = Big16(frame + 1);
    header->width = Big16(frame + 3);
    return B_OK;
}

void ReadExifPayload(BPositionIO* source, off_t payload, uint16 length, JpegHeader* header) {
    const size_t size = length - 2u;
    if (size < sizeof(kExifSignature))
        return;
    std::vector<uint8> bytes(size);
    if (!ReadExactly(source, payload, bytes.data(), size) ||
        std::memcmp(bytes.data(), kExifSignature, sizeof(kExifSignature)) != 0)
        return;
    header->exif = std::move(bytes);
}

}  // namespace

status_t ReadJpegHeader(BPositionIO* source, JpegHeader* header) {
    uint8 start[2];
    if (!ReadExactly(source, 0, start, 2) || start[0] != kMarkerPrefix || start[1] != kStartOfImage)
        return B_NO_TRANSLATOR;
    *header = JpegHeader();
    bool haveFrame = false;
    off_t position = 2;
    for (;;) {
        uint8 marker;
        if (!ReadMarker(source, &position, &marker) || marker == kEndOfImage)
            return B_ILLEGAL_DATA;
        if (IsStandalone(marker))
            continue;
        if (marker == kStartOfScan) {
            header->scanStart = position;
            return haveFrame && header->width > 0 && header->height > 0 ? B_OK : B_ILLEGAL_DATA;
        }
        uint8 lengthBytes[2];
        if (!ReadExactly(source, position, lengthBytes, 2) || Big16(lengthBytes) < 2)
            return B_ILLEGAL_DATA;
        const uint16 length = Big16(lengthBytes);
        const off_t payload = position + 2;
        if (IsStartOfFrame(marker) && !haveFrame) {
            if (ReadFrameSize(source, payload, length, header) != B_OK)
                return B_ILLEGAL_DATA;
            haveFrame = true;
        } else if (marker == kApp1 && header->exif.empty()) {
            ReadExifPayload(source, payload, length, header);
        }
        position += length;
    }
}
