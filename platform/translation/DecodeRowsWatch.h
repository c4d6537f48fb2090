// Hearing of a decoding's rows as they are done, on the thread that decodes. While a
// DecodeRowsWatch lives on a thread, the kit's decoders running there that write their
// bitmap's rows top to bottom (JPEG, sequential PNG, upright or mirrored left to right) tell
// it after each band how many rows from the top hold their final pixels; others tell it once,
// when the last row is written. A decoding tells it 0 rows first, before anything is written,
// so that a watcher knows when one bitmap's rows start anew. For work on the rows while they
// are still in the caches, such as a smaller copy: the bitmap may yet be dropped when the
// decoding fails further on.
#pragma once

#include <functional>

#include "Bitmap.h"

class DecodeRowsWatch {
public:
    // Called with the bitmap being decoded and its rows done from the top. It must not throw:
    // it runs between a decoder's C calls.
    typedef std::function<void(const BBitmap& picture, int32 rows)> Watcher;

    // The watch in place before comes back after this one.
    explicit DecodeRowsWatch(Watcher watcher);
    ~DecodeRowsWatch();
    DecodeRowsWatch(const DecodeRowsWatch&) = delete;
    DecodeRowsWatch& operator=(const DecodeRowsWatch&) = delete;

    // For decoders: tells the watch on this thread, if there is one.
    static void Tell(const BBitmap& picture, int32 rows);

private:
    const Watcher watcher;
    const DecodeRowsWatch* previous;
};
