#include "JpegHeader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "BufferedReader.h"

namespace {

constexpr uint8 kMarkerPrefix = 0xff;
constexpr uint8 kStartOfImage = 0xd8;
constexpr uint8 kEndOfImage = 0xd9;
constexpr uint8 kStartOfScan = 0xda;
constexpr uint8 kApp1 = 0xe1;
constexpr uint8 kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint8 kMaxSampling = 4;
// Header segments are read in small blocks: most of a large file is its scans.
constexpr size_t kBlockSize = 4096;

// Markers without a length field.
bool IsStandalone(uint8 marker) {
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

// SOF0 to SOF15, less DHT, JPG and DAC, which share the range.
bool IsStartOfFrame(uint8 marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// SOF9 and up code their scans arithmetically.
bool IsArithmetic(uint8 frameMarker) {
    return frameMarker >= 0xc9;
}

uint16 Big16(const uint8* bytes) {
    return uint16(bytes[0] << 8 | bytes[1]);
}

// The next marker. Stray bytes before it are skipped, as libjpeg does (with a warning); so
// are fill bytes, which are no fault.
bool ReadMarker(BufferedReader& input, uint8* marker) {
    uint8 byte = 0;
    do {
        if (!input.Read(&byte, 1))
            return false;
    } while (byte != kMarkerPrefix);
    do {
        if (!input.Read(&byte, 1))
            return false;
    } while (byte == kMarkerPrefix);
    *marker = byte;
    return byte != 0;  // 0xff 0x00 is stuffed data, not a marker
}

bool ReadComponent(BufferedReader& input, JpegHeader* header) {
    uint8 component[3];  // identifier, sampling factors, quantisation table
    if (!input.Read(component, sizeof(component)))
        return false;
    const uint8 horizontal = component[1] >> 4, vertical = component[1] & 0x0f;
    if (horizontal < 1 || horizontal > kMaxSampling || vertical < 1 || vertical > kMaxSampling)
        return false;
    header->components.push_back({horizontal, vertical});
    return true;
}

bool ReadFrame(BufferedReader& input, uint8 marker, size_t payload, JpegHeader* header) {
    uint8 frame[6];  // precision, height, width, component count
    if (payload < sizeof(frame) || !input.Read(frame, sizeof(frame)))
        return false;
    header->height = Big16(frame + 1);
    header->width = Big16(frame + 3);
    header->arithmetic = IsArithmetic(marker);
    const size_t count = frame[5];
    if (count == 0 || payload < sizeof(frame) + 3 * count)
        return false;
    for (size_t i = 0; i < count; i++) {
        if (!ReadComponent(input, header))
            return false;
    }
    return input.Skip(payload - sizeof(frame) - 3 * count);
}

bool ReadApp1(BufferedReader& input, size_t payload, JpegHeader* header) {
    std::vector<uint8> bytes(payload);
    if (!input.Read(bytes.data(), payload))
        return false;
    const bool exif = payload >= sizeof(kExifSignature) &&
                      std::memcmp(bytes.data(), kExifSignature, sizeof(kExifSignature)) == 0;
    if (exif && header->exif.empty())
        header->exif = std::move(bytes);
    return true;
}

bool ReadSegment(BufferedReader& input, uint8 marker, bool haveFrame, JpegHeader* header) {
    uint8 lengthBytes[2];
    if (!input.Read(lengthBytes, 2) || Big16(lengthBytes) < 2)
        return false;
    const size_t payload = Big16(lengthBytes) - 2u;
    if (IsStartOfFrame(marker) && !haveFrame)
        return ReadFrame(input, marker, payload, header);
    if (marker == kApp1)
        return ReadApp1(input, payload, header);
    return input.Skip(payload);
}

uint64 DivideRoundingUp(uint64 dividend, uint64 divisor) {
    return (dividend + divisor - 1) / divisor;
}

}  // namespace

status_t ReadJpegHeader(BPositionIO* source, JpegHeader* header) {
    BufferedReader input(source, 0, kBlockSize);
    uint8 start[2];
    if (!input.Read(start, 2) || start[0] != kMarkerPrefix || start[1] != kStartOfImage)
        return B_NO_TRANSLATOR;
    *header = JpegHeader();
    bool haveFrame = false;
    for (;;) {
        uint8 marker;
        if (!ReadMarker(input, &marker) || marker == kEndOfImage)
            return B_ILLEGAL_DATA;
        if (IsStandalone(marker))
            continue;
        if (marker == kStartOfScan) {
            header->scanStart = input.Position();
            return haveFrame && header->width > 0 && header->height > 0 ? B_OK : B_ILLEGAL_DATA;
        }
        if (!ReadSegment(input, marker, haveFrame, header))
            return B_ILLEGAL_DATA;
        haveFrame = haveFrame || IsStartOfFrame(marker);
    }
}

uint64 MinimumScanBytes(const JpegHeader& header) {
    if (header.arithmetic || header.components.empty())
        return 0;
    uint64 widest = 1, tallest = 1;
    for (const JpegHeader::Component& component : header.components) {
        widest = std::max<uint64>(widest, component.horizontalSampling);
        tallest = std::max<uint64>(tallest, component.verticalSampling);
    }
    // A component of sampling factor h, where the largest is hmax, spans width × h / hmax
    // pixels, rounded up, in blocks of 8 × 8.
    uint64 fewestBlocks = std::numeric_limits<uint64>::max();
    for (const JpegHeader::Component& component : header.components) {
        const uint64 columns =
            DivideRoundingUp(uint64(header.width) * component.horizontalSampling, widest * 8);
        const uint64 rows =
            DivideRoundingUp(uint64(header.height) * component.verticalSampling, tallest * 8);
        fewestBlocks = std::min(fewestBlocks, columns * rows);
    }
    return fewestBlocks / 8;
}
