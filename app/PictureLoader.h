// Opens the files of references messages as pictures, in the messages' order, without the
// window ever waiting for a decoder: the files are decoded on the workers, as many at once as
// the memory budget has room for (one until the first picture is handed over), and the pictures
// go to the window as soon as each one and all before it are decoded, in batches when
// several are ready at once. A picture decoded early waits for the ones before it; a file
// that cannot be decoded is skipped silently. A handler of the window, on whose thread it
// lives; what is on its way when it goes is cancelled.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "DecodeJob.h"
#include "EntryRef.h"
#include "Handler.h"
#include "Picture.h"
#include "PictureCache.h"

class BMessage;
class CStartupLoader;

class CPictureLoader : public BHandler {
public:
    typedef std::function<void(std::vector<std::unique_ptr<CPicture>>&& pictures)> Receiver;

    // `startup`, when not null, may have started decoding some of the files already; it must
    // outlive the loader. `receive` gets the pictures in order, as they are ready, and puts
    // them in the window before it returns.
    CPictureLoader(std::shared_ptr<CPictureCache> cache, CStartupLoader* startup, Receiver receive);
    ~CPictureLoader() override;

    // Queues the files of the message's "refs" behind those queued before. Call it on the
    // window's thread once the loader is added to the window.
    void Load(const BMessage& refs);
    // Whether files are still waiting to be shown or skipped.
    bool Busy() const { return !waiting.empty(); }

    void MessageReceived(BMessage* message) override;

private:
    struct Waiting {
        entry_ref ref;
        std::shared_ptr<CDecodeJob> job;  // null until started
        uint64 reserved = 0;
        bool measured = false;
    };

    void Decoded(uint64 ticket);
    void Measure(Waiting& file);
    // Starts decoding files while there is room for them.
    void StartMore();
    void Start(Waiting& file);
    // Hands the pictures that are ready in order to the window.
    void HandOver();
    bool FirstIsReady() const;
    size_t BatchLimit() const;

    std::shared_ptr<CPictureCache> cache;
    CStartupLoader* startup;
    Receiver receive;
    // In the references' order; the first `started` ones are being decoded or are decoded.
    std::deque<Waiting> waiting;
    size_t started = 0;
    size_t handedOver = 0;
    // What a picture on its way is expected to take: the largest one so far.
    uint64 estimate;
    bool sawPicture = false;
    bool moreAnnounced = false;
};
