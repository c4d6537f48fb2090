/*
 * Keeps a per-thread chain of row watches, linked through `previous`; Tell reaches only the
 * innermost, so watches must end in reverse order.
 */
#include "DecodeRowsWatch.h"

namespace {

thread_local const DecodeRowsWatch* current = nullptr;

}  // namespace

DecodeRowsWatch::DecodeRowsWatch(Watcher givenWatcher)
    : watcher(std::move(givenWatcher)), previous(current) {
    current = this;
}

DecodeRowsWatch::~DecodeRowsWatch() {
    current = previous;
}

void DecodeRowsWatch::Tell(const BBitmap& picture, int32 rows) {
    if (current != nullptr && current->watcher)
        current->watcher(picture, rows);
}
