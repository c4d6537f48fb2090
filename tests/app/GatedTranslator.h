// A PNG translator for the loading tests: it counts the decodings it starts, and holds those of
// pictures of one width at a gate until the test opens it (or, so that a failing test cannot
// hang, until a while has passed).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "PngTranslator.h"

namespace app_test {

class GatedPng : public ImageTranslator {
public:
    // Pictures `gatedWidth` pixels wide wait at the gate, which starts closed.
    explicit GatedPng(int32 gatedWidth,
                      std::chrono::milliseconds longest = std::chrono::seconds(30))
        : gatedWidth_(gatedWidth), longest_(longest) {}

    const char* Name() const override { return png_.Name(); }
    const char* MimeType() const override { return png_.MimeType(); }
    int32 Recognize(const uint8* header, size_t length) const override {
        return png_.Recognize(header, length);
    }

    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override {
        std::this_thread::sleep_for(pace_);
        std::unique_lock lock(mutex_);
        started_++;
        if (WidthOf(source) == gatedWidth_) {
            waiting_++;
            changed_.notify_all();
            changed_.wait_for(lock, longest_, [this] { return open_; });
            waiting_--;
        }
        lock.unlock();
        source->Seek(0, SEEK_SET);
        return png_.Decode(source, maxPixels, outBitmap);
    }

    // Every decoding takes `pace` longer, as a larger file would. Before the first decoding.
    void SetPace(std::chrono::microseconds pace) { pace_ = pace; }
    void Open() { SetOpen(true); }
    void Close() { SetOpen(false); }
    int32 Started() const {
        std::lock_guard lock(mutex_);
        return started_;
    }
    // Blocks until a decoding waits at the gate.
    void WaitUntilOneWaits() const {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, longest_, [this] { return waiting_ > 0; });
    }

private:
    void SetOpen(bool open) {
        std::lock_guard lock(mutex_);
        open_ = open;
        changed_.notify_all();
    }

    // The width from the IHDR chunk, which follows the signature and the chunk's header.
    static int32 WidthOf(BPositionIO* source) {
        uint8 bytes[4] = {};
        if (source->ReadAt(16, bytes, sizeof bytes) != ssize_t(sizeof bytes))
            return -1;
        return int32((uint32(bytes[0]) << 24) | (uint32(bytes[1]) << 16) | (uint32(bytes[2]) << 8) |
                     bytes[3]);
    }

    PngTranslator png_;
    const int32 gatedWidth_;
    const std::chrono::milliseconds longest_;
    std::chrono::microseconds pace_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable int32 started_ = 0;
    mutable int32 waiting_ = 0;
    bool open_ = false;
};

}  // namespace app_test
