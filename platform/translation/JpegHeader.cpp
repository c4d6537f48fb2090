#include "JpegHeader.h"

#include <cstring>

#include "BufferedReader.h"

namespace {

constexpr uint8 kMarkerPrefix = 0xff;
constexpr uint8 kStartOfImage = 0xd8;
constexpr uint8 kEndOfImage = 0xd9;
constexpr uint8 kStartOfScan = 0xda;
constexpr uint8 kApp1 = 0xe1;
constexpr uint8 kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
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

uint16 Big16(const uint8* bytes) {
    return uint16(bytes[0] << 8 | bytes[1]);
}

// The next marker. Stray bytes before it are skipped, as libjpeg does (with a warning),
// and so are fill bytes.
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

bool ReadFrameSize(BufferedReader& input, size_t payload, JpegHeader* header) {
    uint8 frame[5];
    if (payload < sizeof(frame) || !input.Read(frame, sizeof(frame)))
        return false;
    header->height = Big16(frame + 1);
    header->width = Big16(frame + 3);
    return input.Skip(payload - sizeof(frame));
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
        uint8 lengthBytes[2];
        if (!input.Read(lengthBytes, 2) || Big16(lengthBytes) < 2)
            return B_ILLEGAL_DATA;
        const size_t payload = Big16(lengthBytes) - 2u;
        bool read;
        if (IsStartOfFrame(marker) && !haveFrame)
            read = haveFrame = ReadFrameSize(input, payload, header);
        else if (marker == kApp1)
            read = ReadApp1(input, payload, header);
        else
            read = input.Skip(payload);
        if (!read)
            return B_ILLEGAL_DATA;
    }
}
