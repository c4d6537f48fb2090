// libjpeg's source of compressed data over a positioned stream, read a block at a time, so
// that a picture's compressed file is never held whole beside its pixels.
#pragma once

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <memory>

#include "DataIO.h"

class JpegFileSource {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    // Reads `source` from its start up to `size`, the size it had when it was checked;
    // whatever lies past that is never read.
    JpegFileSource(BPositionIO* source, off_t size);
    JpegFileSource(const JpegFileSource&) = delete;
    JpegFileSource& operator=(const JpegFileSource&) = delete;

    // B_NO_MEMORY when the block buffer could not be had.
    status_t InitCheck() const { return buffer != nullptr ? B_OK : B_NO_MEMORY; }

    // Makes this the source `info` reads from.
    void Attach(j_decompress_ptr info);

    // Why reading failed, after libjpeg's error jump: the stream's own error, or B_IO_ERROR
    // when it ended before its size. B_OK when reading did not fail.
    status_t ReadStatus() const { return readStatus; }

private:
    static JpegFileSource& Of(j_decompress_ptr info);
    static void Start(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Finish(j_decompress_ptr info);

    // What libjpeg is given, and the way back from it to this object.
    struct Link {
        jpeg_source_mgr manager;
        JpegFileSource* owner;
    };

    Link link{};
    BPositionIO* source;
    off_t size;
    off_t position = 0;  // where the next block is read from
    status_t readStatus = B_OK;
    std::unique_ptr<uint8[]> buffer;
};
