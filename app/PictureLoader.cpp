#include "PictureLoader.h"

#include <algorithm>

#include "Bitmap.h"
#include "DecodePool.h"
#include "Message.h"
#include "MessageRunner.h"
#include "Messenger.h"
#include "StartupLoader.h"

namespace {

constexpr uint32 kDecoded = 'pDEC';
constexpr uint32 kHandOverMore = 'pMOR';
constexpr uint32 kRestEnded = 'pRST';

// Decodings on their way at most, however small their pictures: the workers' queue stays
// short enough for a picture someone looks at to be decoded again soon.
constexpr size_t kMostStarted = 1024;
// Pictures handed over at once, at least: the window draws and reads its input between
// batches.
constexpr size_t kLeastBatch = 64;
// The rest after a hand-over, at least: while files trickle in, new frames come at most 25
// times a second, which looks as continuous as one by one, and each batch's pass over all
// the frames is paid for a few pictures rather than for each.
constexpr bigtime_t kLeastRest = 40 * 1000;
// The rest against what the hand-over cost the window, so that most of the window's time
// during a load is left to its input and its drawing, however many frames it holds.
constexpr bigtime_t kRestPerCost = 4;

}  // namespace

CPictureLoader::CPictureLoader(std::shared_ptr<CPictureCache> givenCache,
                               CStartupLoader* givenStartup, Receiver givenReceive)
    : BHandler("PictureLoader"),
      cache(std::move(givenCache)),
      startup(givenStartup),
      receive(std::move(givenReceive)),
      estimate(kFirstEstimate) {}

CPictureLoader::~CPictureLoader() {
    for (size_t i = 0; i < started; i++) {
        waiting[i].job->Cancel();
        cache->Unreserve(waiting[i].reserved);
    }
    BBitmap::KeepFreedPixels(0);
}

void CPictureLoader::Load(const BMessage& refs) {
    entry_ref ref;
    for (int32 i = 0; refs.FindRef("refs", i, &ref) == B_OK; i++)
        waiting.push_back(Waiting{ref, nullptr, 0});
    // The pixels of pictures that the budget drops serve the decodings that follow: one
    // into memory mapped afresh waits for the kernel to hand out every page, and dropping it
    // for the kernel to take them back. Kept, they hold no more than the budget let the
    // pictures hold, and the decodings that take them count in it again.
    if (Busy())
        BBitmap::KeepFreedPixels(size_t(cache->Budget()));
    StartMore();
    HandOverWhenDue();
}

void CPictureLoader::MessageReceived(BMessage* message) {
    int64 ticket = 0;
    switch (message->what) {
        case kDecoded:
            if (message->FindInt64("ticket", &ticket) == B_OK)
                Decoded(uint64(ticket));
            break;
        case kHandOverMore:
            moreAnnounced = false;
            HandOverWhenDue();
            StartMore();
            break;
        case kRestEnded:
            rest.reset();
            HandOverWhenDue();
            StartMore();
            break;
        default:
            BHandler::MessageReceived(message);
    }
}

void CPictureLoader::Decoded(uint64 ticket) {
    const auto found = decoding.find(ticket);
    if (found != decoding.end())
        Measure(*found->second);
    HandOverWhenDue();
    StartMore();
}

// During a rest only a full batch goes, or the last files of the load: there is nothing to
// wait for then.
void CPictureLoader::HandOverWhenDue() {
    const size_t ready = ReadyInOrder();
    if (ready > 0 && (rest == nullptr || ready >= BatchLimit() || ready == waiting.size()))
        HandOver();
}

// The files counted ready stay ready, so each file is looked at about once however many
// messages come.
size_t CPictureLoader::ReadyInOrder() {
    readyInOrder = ReadyToHandOver();
    return readyInOrder;
}

size_t CPictureLoader::ReadyToHandOver() const {
    size_t ready = readyInOrder;
    while (ready < started && waiting[ready].job->WholeReady())
        ready++;
    return ready;
}

void CPictureLoader::RestAfter(bigtime_t handOverCost) {
    const BMessage ended(kRestEnded);
    rest = std::make_unique<BMessageRunner>(BMessenger(this), &ended,
                                            std::max(kLeastRest, kRestPerCost * handOverCost), 1);
}

// The room set aside for the picture becomes what it really takes. A file may be handed over
// before its message arrives, when it was decoded by the time it came first; it is measured
// then, so that the next ones are expected to take what it took.
void CPictureLoader::Measure(Waiting& file) {
    if (file.measured)
        return;
    file.measured = true;
    const std::shared_ptr<const BBitmap>& full = file.job->Decoded().full;
    const uint64 bytes = full != nullptr ? uint64(full->BitsLength()) : 0;
    cache->Unreserve(file.reserved);
    cache->Reserve(bytes);
    file.reserved = bytes;
    if (bytes > 0) {
        estimate = sawPicture ? std::max(estimate, bytes) : bytes;
        sawPicture = true;
    }
}

// Started files wait with their pictures for those before them, so the room they take in the
// budget bounds what is held for order. One is started in any case, so that loading goes on
// when the budget is too small for it.
void CPictureLoader::StartMore() {
    while (started < waiting.size() && started < kMostStarted) {
        if (started > 0 && !cache->MakeRoom(estimate))
            return;
        Start(waiting[started]);
        started++;
    }
}

void CPictureLoader::Start(Waiting& file) {
    if (startup != nullptr)
        file.job = startup->Claim(file.ref);
    if (file.job == nullptr) {
        file.job = std::make_shared<CDecodeJob>(cache->Roster(), file.ref);
        cache->Pool().Submit(file.job);
    }
    file.reserved = estimate;
    cache->Reserve(estimate);
    decoding[file.job->Ticket()] = &file;
    file.job->NotifyWhenWholeReady(BMessenger(this), BMessage(kDecoded));
}

void CPictureLoader::HandOver() {
    std::vector<std::unique_ptr<CPicture>> ready;
    const size_t taken = std::min(ReadyInOrder(), BatchLimit());
    for (size_t i = 0; i < taken; i++) {
        decoding.erase(waiting.front().job->Ticket());
        Waiting file = std::move(waiting.front());
        waiting.pop_front();
        Measure(file);
        cache->Unreserve(file.reserved);
        if (file.job->Decoded().full != nullptr)
            ready.push_back(std::make_unique<CPicture>(cache, std::move(file.job)));
    }
    started -= taken;
    readyInOrder -= taken;
    handedOver += ready.size();
    if (!ready.empty()) {
        const bigtime_t began = system_time();
        receive(std::move(ready));
        RestAfter(system_time() - began);
        // Previews made already were taken without making room: now the new frames are in
        // the window, on screen, and the frames they cover are not.
        cache->MakeRoom(0);
    }
    // What is ready beyond the batch goes after the window's input.
    if (ReadyInOrder() > 0 && !moreAnnounced) {
        moreAnnounced = true;
        BMessenger(this).SendMessage(kHandOverMore);
    }
    if (!Busy())
        BBitmap::KeepFreedPixels(0);
}

// Every batch costs the window a pass over all its frames, to clip and draw them: batches
// that grow with the frames handed over keep the whole load linear in their number.
size_t CPictureLoader::BatchLimit() const {
    return std::max(kLeastBatch, handedOver / 4);
}
