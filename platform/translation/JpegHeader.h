// The markers at the start of a JPEG stream, read without decoding anything: the frame's
// size, the EXIF block and where the compressed scans begin.
#pragma once

#include <vector>

#include "DataIO.h"

struct JpegHeader {
    uint32 width = 0;
    uint32 height = 0;
    // The first APP1 payload that starts with "Exif\0\0"; empty when there is none.
    std::vector<uint8> exif;
    // The offset just past the first start-of-scan marker.
    off_t scanStart = 0;
};

// Reads segment headers up to the first scan. B_NO_TRANSLATOR when the stream does not
// start like a JPEG, B_ILLEGAL_DATA when its markers are broken or end before a scan.
status_t ReadJpegHeader(BPositionIO* source, JpegHeader* header);
