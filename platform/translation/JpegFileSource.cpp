#include "JpegFileSource.h"

#include <jerror.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

JpegFileSource::JpegFileSource(BPositionIO* givenSource, off_t givenSize)
    : source(givenSource), size(givenSize), buffer(new (std::nothrow) uint8[kBlockSize]) {
    link.owner = this;
}

void JpegFileSource::Attach(j_decompress_ptr info) {
    jpeg_source_mgr& manager = link.manager;
    manager.init_source = Start;
    manager.fill_input_buffer = Fill;
    manager.skip_input_data = Skip;
    manager.resync_to_restart = jpeg_resync_to_restart;
    manager.term_source = Finish;
    manager.next_input_byte = nullptr;
    manager.bytes_in_buffer = 0;
    info->src = &manager;
}

JpegFileSource& JpegFileSource::Of(j_decompress_ptr info) {
    static_assert(std::is_standard_layout_v<Link> && offsetof(Link, manager) == 0);
    return *reinterpret_cast<Link*>(info->src)->owner;
}

void JpegFileSource::Start(j_decompress_ptr) {}

void JpegFileSource::Finish(j_decompress_ptr) {}

// Called within libjpeg, which leaves through a jump from its error handler: nothing here
// may need unwinding.
boolean JpegFileSource::Fill(j_decompress_ptr info) {
    JpegFileSource& self = Of(info);
    jpeg_source_mgr& manager = self.link.manager;
    const off_t left = self.size - self.position;
    if (left <= 0) {
        // The data ended before the picture did: libjpeg is told so and given an end
        // marker, and decodes what came, grey below it.
        WARNMS(info, JWRN_JPEG_EOF);
        self.buffer[0] = 0xff;
        self.buffer[1] = JPEG_EOI;
        manager.next_input_byte = self.buffer.get();
        manager.bytes_in_buffer = 2;
        return TRUE;
    }
    const size_t wanted = size_t(std::min<off_t>(left, off_t(kBlockSize)));
    const ssize_t got = self.source->ReadAt(self.position, self.buffer.get(), wanted);
    if (got <= 0) {
        // The stream failed, or shrank since it was checked.
        self.readStatus = got < 0 ? status_t(got) : B_IO_ERROR;
        ERREXIT(info, JERR_FILE_READ);
    }
    self.position += got;
    manager.next_input_byte = self.buffer.get();
    manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

// Segments libjpeg has no use for (large APPn blocks, say) are jumped over, not read.
void JpegFileSource::Skip(j_decompress_ptr info, long count) {
    JpegFileSource& self = Of(info);
    jpeg_source_mgr& manager = self.link.manager;
    if (count <= 0)
        return;
    if (size_t(count) <= manager.bytes_in_buffer) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
        return;
    }
    const off_t beyond = off_t(size_t(count) - manager.bytes_in_buffer);
    self.position = beyond >= self.size - self.position ? self.size : self.position + beyond;
    manager.bytes_in_buffer = 0;
}
