// Stopping a decoding under way from another thread. While a DecodeStop lives on a thread,
// the kit's JPEG and PNG decoders running there look at its flag between bands of rows and,
// once it is set, give up with B_INTERRUPTED, freeing what they hold: for decodings that
// nobody waits for any more, such as those of a program that is quitting.
#pragma once

#include <atomic>

class DecodeStop {
public:
    // `flag` must outlive the stop; the stop in place before comes back after it.
    explicit DecodeStop(const std::atomic<bool>& flag);
    ~DecodeStop();
    DecodeStop(const DecodeStop&) = delete;
    DecodeStop& operator=(const DecodeStop&) = delete;

    // Whether the decoding on this thread is to stop: for decoders.
    static bool Requested();

private:
    const std::atomic<bool>* previous;
};
