// Handlers and windows that keep a copy of the messages they receive, readable from the test
// thread while their loopers run.
#pragma once

#include <mutex>
#include <vector>

#include "Handler.h"
#include "Message.h"
#include "Window.h"

namespace harness {

class MessageLog {
public:
    void Add(const BMessage& message) {
        std::lock_guard lock(mutex_);
        messages_.push_back(message);
    }
    std::vector<BMessage> Messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<BMessage> messages_;
};

class RecordingHandler : public BHandler {
public:
    explicit RecordingHandler(const char* name = "recorder") : BHandler(name) {}
    void MessageReceived(BMessage* message) override { log_.Add(*message); }
    std::vector<BMessage> Received() const { return log_.Messages(); }

private:
    MessageLog log_;
};

// Records the messages with code `only`, or every message when `only` is 0; the others go
// on to the window as usual.
class RecordingWindow : public BWindow {
public:
    explicit RecordingWindow(BRect frame, uint32 only = 0)
        : BWindow(frame, "recorder", B_TITLED_WINDOW, 0), only_(only) {}
    void MessageReceived(BMessage* message) override {
        if (only_ == 0 || message->what == only_)
            log_.Add(*message);
        else
            BWindow::MessageReceived(message);
    }
    std::vector<BMessage> Received() const { return log_.Messages(); }

private:
    uint32 only_;
    MessageLog log_;
};

}  // namespace harness
