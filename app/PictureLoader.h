// Opens the files of references messages as pictures, in the messages' order, without the
// window ever waiting for a decoder: the files are decoded on the workers, as many at once as
// the memory budget has room for, and the pictures go to the window in the references'
// order: a picture decoded early waits for the ones before it; a file that cannot be decoded
// is skipped silently. Every hand-over costs the window a pass over all its frames, so that
// handing over each picture alone would make a load of many files grow with the square of
// their number; the pictures go in batches instead, without delaying what is seen. A picture ready after a pause goes at once, the
// first one above all; after each hand-over the loader rests a while, longer the more the
// hand-over cost the window, and what is ready meanwhile goes together when the rest is over,
// or as soon as it makes a full batch or ends the load. A handler of the window, on whose
// thread it lives; what is on its way when it goes is cancelled.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DecodeJob.h"
#include "EntryRef.h"
#include "Handler.h"
#include "Picture.h"
#include "PictureCache.h"

class BMessage;
class BMessageRunner;
class CStartupLoader;

class CPictureLoader : public BHandler {
public:
    typedef std::function<void(std::vector<std::unique_ptr<CPicture>>&& pictures)> Receiver;

    // What a picture is expected to take until one shows what they take: a photograph of
    // 12 megapixels.
    static constexpr uint64 kFirstEstimate = uint64(4000) * 3000 * 4;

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
    // How many files from the first on are decoded or found broken, ready to be handed over.
    size_t ReadyToHandOver() const;

    void MessageReceived(BMessage* message) override;

private:
    struct Waiting {
        entry_ref ref;
        std::shared_ptr<CDecodeJob> job;  // null until started
        uint64 reserved = 0;
        bool measured = false;
    };

    void Decoded(uint64 ticket);
    // Hands over what is ready, unless the loader rests and what is ready can wait.
    void HandOverWhenDue();
    // ReadyToHandOver(), kept for the next call.
    size_t ReadyInOrder();
    void RestAfter(bigtime_t handOverCost);
    void Measure(Waiting& file);
    // Starts decoding files while there is room for them.
    void StartMore();
    void Start(Waiting& file);
    // Hands the pictures that are ready in order to the window, at most a batch of them.
    void HandOver();
    size_t BatchLimit() const;

    std::shared_ptr<CPictureCache> cache;
    CStartupLoader* startup;
    Receiver receive;
    // In the references' order; the first `started` ones are being decoded or are decoded.
    std::deque<Waiting> waiting;
    // The started ones by their jobs' tickets, so that a decoding's notice finds its file at
    // once however many are started; the deque's elements stay where they are while files
    // come and go at its ends.
    std::unordered_map<uint64, Waiting*> decoding;
    size_t started = 0;
    // The first ones of the started files, known to be ready.
    size_t readyInOrder = 0;
    size_t handedOver = 0;
    // What a picture on its way is expected to take: the largest one so far.
    uint64 estimate;
    bool sawPicture = false;
    bool moreAnnounced = false;
    // Set while the loader rests after a hand-over; its message ends the rest.
    std::unique_ptr<BMessageRunner> rest;
};
