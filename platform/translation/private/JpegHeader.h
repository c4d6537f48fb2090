// The markers at the start of a JPEG stream, read without decoding anything: the frame's
// size and components, the EXIF block and where the compressed scans begin.
#pragma once

#include <vector>

#include "DataIO.h"

struct JpegHeader {
    struct Component {
        uint8 horizontalSampling;  // 1 to 4
        uint8 verticalSampling;
    };

    uint32 width = 0;
    uint32 height = 0;
    std::vector<Component> components;
    // Arithmetic coding rather than Huffman coding.
    bool arithmetic = false;
    // The first APP1 payload that starts with "Exif\0\0"; empty when there is none.
    std::vector<uint8> exif;
    // The offset just past the first start-of-scan marker.
    off_t scanStart = 0;
};

// Reads segment headers up to the first scan. B_NO_TRANSLATOR when the stream does not
// start like a JPEG, B_ILLEGAL_DATA when its markers are broken or end before a scan.
status_t ReadJpegHeader(BPositionIO* source, JpegHeader* header);

// The fewest bytes of compressed scans that a picture of this frame can be coded in. With
// Huffman coding every block's DC coefficient takes a bit at least, and a picture codes
// those of one component at least, say its smallest. 0 with arithmetic coding, which can
// squeeze a flat picture to almost nothing.
uint64 MinimumScanBytes(const JpegHeader& header);
